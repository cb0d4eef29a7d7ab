#include "ComparisonResults.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"

namespace {

template <class... Classes>
QStringList names()
{
    return {Classes::staticEntityClass().name()...};
}

// What each key reads: the objects that hold what it matches and the way from them to their
// days ("Calendar" for the calendar events of a page). Every key also reads which days there are.
const QHash<QString, QStringList>& keyDependencies()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> keys{
            {QStringLiteral("Text"), names<TextElement>()},
            {QStringLiteral("Emails"), names<MailFile, MailElementItem, MailElement>()},
            {QStringLiteral("Websites"), names<WebsitesElementItem, WebsitesElement>()},
            {QStringLiteral("News"), names<NewsElementItem, NewsElement>()},
            {QStringLiteral("Chats"), names<ChatElementItem, ChatElement>()},
            {QStringLiteral("Calendar"), names<CalendarElementEvent, CalendarElement>()},
            {QStringLiteral("Topics"), names<Topic, TopicElementItem, TopicElement>()},
            {QStringLiteral("Contacts"), names<Person, PersonsElementItem, PersonsElement>()},
            {QStringLiteral("Applications"), names<Application, ApplicationsUsageElementItem, ApplicationsUsageElement>()},
            {QStringLiteral("Places"), names<Place, PlaceElementItem, PlaceElement>()},
            {QStringLiteral("Feeling"), names<FeelingElement>()},
            {QStringLiteral("Date"), {}},
        };
        for (QStringList& entities : keys)
            entities.append(Day::staticEntityClass().name());
        return keys;
    }();
    return table;
}

} // namespace

std::optional<QStringList> ComparisonResults::dependencies(const QString& keyPath)
{
    const auto found = keyDependencies().constFind(keyPath);
    if (found == keyDependencies().cend())
        return std::nullopt;
    return *found;
}

quint64 ComparisonResults::stamp() const
{
    std::lock_guard locker(m_lock);
    return m_stamp;
}

bool ComparisonResults::isCurrent(const Kept& kept) const
{
    for (const QString& entity : keyDependencies().value(kept.keyPath)) {
        if (m_changedAt.value(entity) > kept.stamp)
            return false;
    }
    return true;
}

std::optional<DayIDs> ComparisonResults::find(const QString& comparison, const QString& keyPath)
{
    std::lock_guard locker(m_lock);
    const auto found = m_kept.find(comparison);
    if (found == m_kept.end() || found->keyPath != keyPath || !isCurrent(*found))
        return std::nullopt;
    found->asked = true;
    return found->days;
}

void ComparisonResults::keep(const QString& comparison, const QString& keyPath, const DayIDs& days, quint64 stamp)
{
    std::lock_guard locker(m_lock);
    m_kept.insert(comparison, Kept{days, keyPath, stamp, true});
}

void ComparisonResults::endPass()
{
    std::lock_guard locker(m_lock);
    for (auto kept = m_kept.begin(); kept != m_kept.end();) {
        if (!kept->asked) {
            kept = m_kept.erase(kept);
        } else {
            kept->asked = false;
            ++kept;
        }
    }
}

void ComparisonResults::noteSaved(const store::ChangeSet& changes)
{
    QSet<QString> entities;
    for (const QList<store::ManagedObject*>* objects : {&changes.inserted, &changes.deleted}) {
        for (const store::ManagedObject* object : *objects)
            entities.insert(object->entity().name());
    }
    // A day's own values never change; it turns updated when the other side of one of its
    // relationships changes, and that side is among the changes itself.
    const QString day = Day::staticEntityClass().name();
    for (const store::ManagedObject* object : changes.updated) {
        if (object->entity().name() != day)
            entities.insert(object->entity().name());
    }
    if (entities.isEmpty())
        return;
    std::lock_guard locker(m_lock);
    ++m_stamp;
    for (const QString& entity : std::as_const(entities))
        m_changedAt.insert(entity, m_stamp);
}

void ComparisonResults::clear()
{
    std::lock_guard locker(m_lock);
    ++m_stamp;
    m_kept.clear();
}
