// The contains evaluators of named records: topics, contacts, applications and places. A
// record matches when its name contains the text, whatever the case and accents; the days
// are those of the items that refer to the matching records.
#include "SearchEngine.h"

#include "DayPaths.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/store/ContextAdditions.h"

struct SearchEngine::NameContainsKind {
    const store::EntityClass& (*recordClass)();
    const store::EntityClass& (*itemClass)();
    const store::EntityClass& (*elementClass)();
    // The item's to-one relationship to its record.
    QString relation;
    QString unsupportedMessage;
    QString invalidValueMessage;
    QString recordFetchMessage;
    QString itemFetchMessage;
    QString dayRecordFetchMessage;
    QString dayItemFetchMessage;
};

namespace {

enum class NameKindID { Topics, Contacts, Applications, Places };

const SearchEngine::NameContainsKind& nameKind(NameKindID id)
{
    static const std::array<SearchEngine::NameContainsKind, 4> kinds{{
        {&Topic::staticEntityClass, &TopicElementItem::staticEntityClass, &TopicElement::staticEntityClass, QStringLiteral("topic"),
         QStringLiteral("fetchByTopicContains: unsupported predicate: '%@'"), QStringLiteral("fetchByTopicContains: invalid value '%@'"),
         QStringLiteral("fetchByTopicContains error fetching topics: %@"), QStringLiteral("fetchByTopicContains error: %@"),
         QStringLiteral("highlightsForTopicsOfDay error fetching topics: %@"), QStringLiteral("highlightsForTopicsOfDay error: %@")},
        {&Person::staticEntityClass, &PersonsElementItem::staticEntityClass, &PersonsElement::staticEntityClass, QStringLiteral("person"),
         QStringLiteral("fetchByContactsContains: unsupported predicate: '%@'"), QStringLiteral("fetchByContactsContains: invalid value '%@'"),
         QStringLiteral("fetchByContactsContains error fetching persons: %@"), QStringLiteral("fetchByContactsContains error: %@"),
         QStringLiteral("highlightsForContactsOfDay error fetching persons: %@"), QStringLiteral("highlightsForContactsOfDay error: %@")},
        {&Application::staticEntityClass, &ApplicationsUsageElementItem::staticEntityClass, &ApplicationsUsageElement::staticEntityClass,
         QStringLiteral("application"), QStringLiteral("fetchInDiary:ByApplications:: unsupported predicate: '%@'"),
         QStringLiteral("fetchInDiary:ByApplications: invalid value '%@'"),
         QStringLiteral("fetchInDiary:ByApplications: error fetching applications: %@"), QStringLiteral("fetchInDiary:ByApplications: error: %@"),
         QStringLiteral("highlightsForApplicationsOfDay error fetching applications: %@"),
         QStringLiteral("highlightsForApplicationsOfDay error: %@")},
        {&Place::staticEntityClass, &PlaceElementItem::staticEntityClass, &PlaceElement::staticEntityClass, QStringLiteral("place"),
         QStringLiteral("fetchInDiary:ByPlacesContains:: unsupported predicate: '%@'"),
         QStringLiteral("fetchInDiary:ByPlacesContains: invalid value '%@'"),
         QStringLiteral("fetchInDiary:ByPlacesContains: error fetching places: %@"), QStringLiteral("fetchInDiary:ByPlacesContains: error: %@"),
         QStringLiteral("highlightsForPlacesOfDay: error fetching places: %@"), QStringLiteral("highlightsForPlacesOfDay: error: %@")},
    }};
    return kinds[size_t(id)];
}

const QString recordPredicate = QStringLiteral("diary=%@ and name CONTAINS[cd] %@");

} // namespace

DayIDs SearchEngine::fetchNameContains(const NameContainsKind& kind, Diary* diary, const store::Predicate& predicate)
{
    const QString text = checkedContainsText(predicate, kind.unsupportedMessage, kind.invalidValueMessage);
    if (text.isEmpty())
        return {};
    store::Context& context = *diary->managedObjectContext();
    QSet<store::ObjectID> records;
    try {
        records = DayPaths::idsAlongPath(context, kind.recordClass(), store::Predicate::withFormat(recordPredicate, diary, text));
    } catch (const foundation::Exception& exception) {
        throwError(kind.recordFetchMessage, exception.description());
    }
    if (records.isEmpty())
        return {};
    QVariantList recordList;
    for (const store::ObjectID& record : std::as_const(records))
        recordList.append(QVariant::fromValue(record));
    try {
        return DayPaths::idsAlongPath(context, kind.itemClass(), store::Predicate::withFormat(kind.relation + QStringLiteral(" IN %@"), recordList),
                                      QStringLiteral("element.day"));
    } catch (const foundation::Exception& exception) {
        throwError(kind.itemFetchMessage, exception.description());
    }
}

SearchHighlight::List SearchEngine::highlightsForNameContains(const NameContainsKind& kind, Day* day, const QString& text)
{
    SearchHighlight::List highlights;
    if (text.isEmpty())
        return highlights;
    const store::EntityClass& elementClass = kind.elementClass();
    for (Element* element : day->elements()) {
        if (&element->entityClass() != &elementClass)
            continue;
        QList<store::ManagedObject*> records;
        try {
            records = ManagedObjectAdditions::fetchObjects(*element, kind.recordClass(),
                                                           store::Predicate::withFormat(recordPredicate, day->diary(), text));
        } catch (const foundation::Exception& exception) {
            throwError(kind.dayRecordFetchMessage, exception.description());
        }
        QList<store::ManagedObject*> items;
        try {
            items = ManagedObjectAdditions::fetchObjects(
                *element, kind.itemClass(), store::Predicate::withFormat(QStringLiteral("element=%@ AND ") + kind.relation + QStringLiteral(" IN %@"), element, records));
        } catch (const foundation::Exception& exception) {
            throwError(kind.dayItemFetchMessage, exception.description());
        }
        for (store::ManagedObject* item : std::as_const(items))
            highlights.append(SearchHighlight::make(element, {{SearchHighlight::itemKey, QVariant::fromValue(item)}}));
    }
    return highlights;
}

DayIDs SearchEngine::fetchInDiaryByTopicContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchNameContains(nameKind(NameKindID::Topics), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForTopicsOfDay(Day* day, const QString& text)
{
    return highlightsForNameContains(nameKind(NameKindID::Topics), day, text);
}

DayIDs SearchEngine::fetchInDiaryByContactsContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchNameContains(nameKind(NameKindID::Contacts), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForContactsOfDay(Day* day, const QString& text)
{
    return highlightsForNameContains(nameKind(NameKindID::Contacts), day, text);
}

DayIDs SearchEngine::fetchInDiaryByApplicationsContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchNameContains(nameKind(NameKindID::Applications), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForApplicationsOfDay(Day* day, const QString& text)
{
    return highlightsForNameContains(nameKind(NameKindID::Applications), day, text);
}

DayIDs SearchEngine::fetchInDiaryByPlacesContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchNameContains(nameKind(NameKindID::Places), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForPlacesOfDay(Day* day, const QString& text)
{
    return highlightsForNameContains(nameKind(NameKindID::Places), day, text);
}
