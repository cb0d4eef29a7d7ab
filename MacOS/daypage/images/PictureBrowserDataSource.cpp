#include "PictureBrowserDataSource.h"

#include "PictureOrder.h"

#include "MacOS/daypage/lists/ElementItemsArrayController.h"
#include "MacOS/shell/sound/SoundPlayer.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ManagedObject.h"

#include <QMimeData>
#include <QUrl>

PictureBrowserDataSource::PictureBrowserDataSource(PictureKind kind, ElementItemsArrayController& items)
    : m_kind(kind)
    , m_items(items)
{
}

store::ManagedObject* PictureBrowserDataSource::itemAt(quint32 index) const
{
    const QList<store::ManagedObject*> arranged = m_items.arrangedItems();
    return index < quint32(arranged.size()) ? arranged.at(index) : nullptr;
}

quint32 PictureBrowserDataSource::numberOfItemsInImageBrowser(KSImageBrowser&)
{
    return quint32(m_items.arrangedItems().size());
}

QString PictureBrowserDataSource::imageBrowserItemIDAtIndex(KSImageBrowser&, quint32 index)
{
    store::ManagedObject* item = itemAt(index);
    return item ? item->objectID().description() : QString();
}

void PictureBrowserDataSource::imageBrowserImageOrPathOfItemAtIndex(KSImageBrowser&, QImage*, QString* path, quint32 index)
{
    if (path)
        *path = PictureKinds::thumbnailPath(itemAt(index));
}

QString PictureBrowserDataSource::imageBrowserTitleOfItemAtIndex(KSImageBrowser&, quint32 index)
{
    return PictureKinds::title(m_kind, itemAt(index));
}

bool PictureBrowserDataSource::imageBrowserRemoveItemsAtIndexes(KSImageBrowser&, const QList<quint32>& indexes)
{
    if (PictureKinds::playsTrashSound(m_kind))
        SoundPlayer::defaultPlayer().playSoundNamed(QStringLiteral("DragToTrash"));
    QList<store::ManagedObject*> doomed;
    for (quint32 index : indexes) {
        if (store::ManagedObject* item = itemAt(index); item && !doomed.contains(item))
            doomed.append(item);
    }
    store::Context* context = doomed.isEmpty() ? nullptr : doomed.first()->managedObjectContext();
    for (store::ManagedObject* item : std::as_const(doomed))
        item->managedObjectContext()->deleteObject(item);
    if (context)
        context->processPendingChanges();
    return true;
}

bool PictureBrowserDataSource::imageBrowserMoveItemsAtIndexes(KSImageBrowser&, const QList<quint32>& indexes, quint32 destinationIndex)
{
    const QList<store::ManagedObject*> arranged = m_items.arrangedItems();
    const QList<store::ManagedObject*> reordered = PictureOrder::movedOrder(arranged, indexes, destinationIndex);
    PictureOrder::renumber(reordered);
    if (!reordered.isEmpty()) {
        reordered.first()->managedObjectContext()->processPendingChanges();
        m_items.rearrangeObjects();
    }
    return true;
}

bool PictureBrowserDataSource::imageBrowserWriteItemsAtIndexes(KSImageBrowser&, const QList<quint32>& indexes, QMimeData& pasteboard)
{
    QList<QUrl> files;
    for (quint32 index : indexes) {
        const QString path = PictureKinds::picturePath(itemAt(index));
        if (!path.isEmpty())
            files.append(QUrl::fromLocalFile(path));
    }
    pasteboard.setUrls(files);
    return true;
}
