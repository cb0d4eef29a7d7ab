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
    // The searches for the user's city and last name join when the address book can be asked.
    store::ManagedObject* search = m_diary->managedObjectContext()->insertNewObject(QStringLiteral("PredicateSearch"));
    search->setValue(QStringLiteral("title"), QStringLiteral("Apple"));
    const store::Predicate predicate = store::Predicate::parse(
        QStringLiteral("Page CONTAINS %@ OR Page CONTAINS %@ OR Page CONTAINS %@ OR Page CONTAINS %@"),
        {QStringLiteral("Apple"), QStringLiteral("Mac"), QStringLiteral("iPod"), QStringLiteral("iPhone")});
    search->setValue(QStringLiteral("predicate"), predicate.predicateFormat());
    search->setToOne(QStringLiteral("diary"), m_diary);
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
