#include "UndoController.h"

#include "Core/model/Diary.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "platform/objectstore/Context.h"

void UndoController::deleteNewsItems(const QList<NewsElementItem*>& items)
{
    deleteOrRestoreNewsItems(true, entriesOf<NewsEntry>(items));
}

void UndoController::deleteNewsItem(NewsElementItem* item)
{
    deleteNewsItems({item});
}

// Articles are never removed from the store, so that the collector does not bring them back;
// what was marked before a failure can still be undone.
void UndoController::deleteOrRestoreNewsItems(bool deleting, const QList<NewsEntry>& entries)
{
    info(deleting ? QStringLiteral("deleting news items...") : QStringLiteral("restoring news items..."));
    QList<NewsEntry> records;
    try {
        for (const NewsEntry& entry : entries) {
            NewsElementItem* item = newsItemForEntry(entry);
            if (!item)
                continue;
            records.append(NewsRecord{item->internalId(), dayDateOf(item)});
            item->setUserDeleted(deleting);
        }
    } catch (const foundation::Exception& exception) {
        info(foundation::format(deleting ? QStringLiteral("error deleting news items: %@") : QStringLiteral("error restoring news items: %@"),
                                exception));
    }
    context().processPendingChanges();
    if (records.isEmpty())
        return;
    registerDeletionUndo(deleting, QStringLiteral("Deleting"), QStringLiteral("NewsUndoController"),
                         [deleting, records](UndoController& controller) { controller.deleteOrRestoreNewsItems(!deleting, records); });
}

NewsElementItem* UndoController::newsItemForEntry(const NewsEntry& entry)
{
    if (NewsElementItem* const* item = std::get_if<NewsElementItem*>(&entry))
        return *item && !(*item)->isDeleted() ? *item : nullptr;
    const NewsRecord& record = std::get<NewsRecord>(entry);
    Element* element = elementAtDate(record.date, NewsElement::staticEntityClass(), Day::Creation::OnlyIfExists);
    return static_cast<NewsElementItem*>(itemInElement(NewsElementItem::staticEntityClass(), QStringLiteral("internalId"), record.id, element));
}
