#include "DiaryDatabaseController.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Predicate.h"

// What a new diary holds before anything is collected: one default diagram per kind of the page
// layout whose diagram creator this program has, the saved searches and a bookmark on the day
// of its creation. Nothing here saves.

void DiaryDatabaseController::createDefaultDiagrams()
{
    if (!m_diary)
        return;
    for (const QVariant& entry : ElementInfo::defaultElements()) {
        const QString elementId = entry.toMap().value(ElementInfo::elementIdKey).toString();
        const ElementInfo* info = ElementInfo::elementInfoForElementId(elementId);
        if (!info) {
            error(QStringLiteral("missing element info for element id '%@'"), elementId);
            continue;
        }
        createDefaultDiagramsOfKind(*info, m_diary);
    }
}

namespace {

DiaryDatabaseController::OwnCardLookup& ownCardLookup()
{
    static DiaryDatabaseController::OwnCardLookup lookup;
    return lookup;
}

// A saved search with the title whose predicate is the format filled with the values; the
// predicate's own text is stored, each value quoted in it.
void insertSearch(Diary* diary, const QString& title, const QString& format, const QVariantList& values)
{
    store::ManagedObject* search = diary->managedObjectContext()->insertNewObject(QStringLiteral("PredicateSearch"));
    search->setValue(QStringLiteral("title"), title);
    search->setValue(QStringLiteral("predicate"), store::Predicate::parse(format, values).predicateFormat());
    search->setToOne(QStringLiteral("diary"), diary);
}

} // namespace

void DiaryDatabaseController::setOwnCardLookup(OwnCardLookup lookup)
{
    ownCardLookup() = std::move(lookup);
}

void DiaryDatabaseController::createDefaultDiagramsOfKind(const ElementInfo& info, Diary* diary)
{
    // Without a diary there is no context to add to.
    if (!diary || !info.diagramCreatorClass())
        return;
    const std::unique_ptr<QObject> creator(info.diagramCreatorClass()->newInstance());
    auto* creating = dynamic_cast<DefaultDiagramCreating*>(creator.get());
    if (!creating) {
        ClassLogger(QStringLiteral("DiaryDatabaseController")).error(QStringLiteral("unable to add default diagram because creator class is not no responding"));
        return;
    }
    creating->createDefaultDiagramsInDiary(diary);
}

void DiaryDatabaseController::createDefaultSearches()
{
    if (!m_diary)
        return;
    insertSearch(m_diary, QStringLiteral("Apple"), QStringLiteral("Page CONTAINS %@ OR Page CONTAINS %@ OR Page CONTAINS %@ OR Page CONTAINS %@"),
                 {QStringLiteral("Apple"), QStringLiteral("Mac"), QStringLiteral("iPod"), QStringLiteral("iPhone")});
    const OwnCardFacts card = ownCardLookup() ? ownCardLookup()() : OwnCardFacts{};
    for (const std::optional<QString>& word : {card.city, card.lastName}) {
        if (word && !word->isEmpty())
            insertSearch(m_diary, *word, QStringLiteral("Page CONTAINS %@"), {*word});
    }
}

void DiaryDatabaseController::createDefaultBookmarks()
{
    if (!m_diary)
        return;
    store::ManagedObject* bookmark = m_diary->managedObjectContext()->insertNewObject(QStringLiteral("Bookmark"));
    bookmark->setValue(QStringLiteral("title"), LocalizationAdditions::localizedStringForKey(this, QStringLiteral("FirstDayOf")));
    bookmark->setValue(QStringLiteral("date"), DateAdditions::currentDiaryDateWithZeroTime());
    bookmark->setValue(QStringLiteral("index"), qint64(0));
    bookmark->setToOne(QStringLiteral("diary"), m_diary);
}
