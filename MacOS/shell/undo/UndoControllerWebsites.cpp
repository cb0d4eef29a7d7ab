#include "UndoController.h"

#include "Core/model/Diary.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"

namespace {

// Pages are saved in batches of this many, so that a long deletion keeps what it has done.
constexpr qsizetype batchSize = 100;

} // namespace

void UndoController::deleteWebsiteItems(const QList<WebsitesElementItem*>& items, UndoControllerDelegate* delegate)
{
    deleteOrRestoreWebsiteItems(true, entriesOf<WebsiteEntry>(items), delegate);
}

// Changes that were pending before are saved first, so that a batch that cannot be saved is
// rolled back alone; only saved batches can be undone.
void UndoController::deleteOrRestoreWebsiteItems(bool deleting, const QList<WebsiteEntry>& entries, UndoControllerDelegate* delegate)
{
    info(deleting ? QStringLiteral("deleting website items...") : QStringLiteral("restoring website items..."));
    if (delegate)
        delegate->deleteWebsiteProgress(*this, 0);
    if (!savePendingChanges(QStringLiteral("unable to save before changing website items")))
        return;
    store::Context& store = context();
    QList<WebsiteEntry> saved;
    QList<WebsiteEntry> batch;
    try {
        const qsizetype count = entries.size();
        for (qsizetype i = 0; i < count; ++i) {
            const WebsiteEntry& entry = entries.at(i);
            if (!deleting) {
                if (const std::optional<WebsiteRecord> restored = restoreWebsite(entry))
                    batch.append(*restored);
            } else if (WebsitesElementItem* item = websiteItemForEntry(entry)) {
                batch.append(deleteWebsite(item));
            }
            if (delegate)
                delegate->deleteWebsiteProgress(*this, float(i) / float(count));
            if ((i + 1) % batchSize == 0 || i + 1 == count) {
                if (!ContextAdditions::save(store)) {
                    store.rollback();
                    break;
                }
                saved.append(batch);
                batch.clear();
            }
        }
    } catch (const foundation::Exception& exception) {
        info(foundation::format(deleting ? QStringLiteral("error deleting website items: %@") : QStringLiteral("error restoring website items: %@"),
                                exception));
        store.rollback();
    }
    store.processPendingChanges();
    if (saved.isEmpty())
        return;
    registerDeletionUndo(deleting, QStringLiteral("DeletingUndoTitle"), QStringLiteral("WebsiteUndoController"),
                         [deleting, saved](UndoController& controller) { controller.deleteOrRestoreWebsiteItems(!deleting, saved); });
}

WebsitesElementItem* UndoController::websiteItemForEntry(const WebsiteEntry& entry)
{
    if (WebsitesElementItem* const* item = std::get_if<WebsitesElementItem*>(&entry))
        return *item && !(*item)->isDeleted() ? *item : nullptr;
    const WebsiteRecord& record = std::get<WebsiteRecord>(entry);
    Element* element = elementAtDate(record.placeDate(), WebsitesElement::staticEntityClass(), Day::Creation::OnlyIfExists);
    return static_cast<WebsitesElementItem*>(itemInElement(WebsitesElementItem::staticEntityClass(), QStringLiteral("url"), record.url, element));
}

WebsiteRecord UndoController::deleteWebsite(WebsitesElementItem* item)
{
    WebsiteRecord record{item->url(), item->lastUsedDate(), item->title(), item->content(),
                         item->domain() ? ManagedObjectAdditions::objectUrl(*item->domain()) : QUrl(), dayDateOf(item)};
    context().deleteObject(item);
    return record;
}

// The page comes back on the day of its visit, with its host record when that still exists.
std::optional<WebsiteRecord> UndoController::restoreWebsite(const WebsiteEntry& entry)
{
    const WebsiteRecord* deleted = std::get_if<WebsiteRecord>(&entry);
    if (!deleted)
        return std::nullopt;
    const WebsiteRecord& record = *deleted;
    auto* element = static_cast<WebsitesElement*>(elementAtDate(record.placeDate(), WebsitesElement::staticEntityClass(), Day::Creation::CreateIfMissing));
    if (!element)
        return std::nullopt;
    WebsitesElementItem* item = WebsitesElementItem::insert(&context());
    item->setContent(record.content);
    item->setLastUsedDate(record.lastUsedDate);
    auto* domain = record.domain.isEmpty() ? nullptr : dynamic_cast<WebsitesDomain*>(ContextAdditions::objectWithURI(context(), record.domain));
    if (domain && !domain->isDeleted())
        item->setDomain(domain);
    item->setTitle(record.title);
    item->setUrl(record.url);
    item->setElement(element);
    return WebsiteRecord{record.url, record.lastUsedDate, {}, {}, {}, element->day() ? element->day()->date() : QDateTime()};
}
