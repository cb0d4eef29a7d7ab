#include "PictureQuickLook.h"

#include "PictureBrowser.h"

#include "MacOS/daypage/lists/ElementItemsArrayController.h"
#include "platform/objectstore/ManagedObject.h"

PictureQuickLookItem::PictureQuickLookItem(PictureKind kind, const store::ManagedObject* item)
    : m_kind(kind)
    , m_item(item)
{
}

QUrl PictureQuickLookItem::previewItemURL() const
{
    const QString path = PictureKinds::picturePath(m_item);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

appkit::PreviewItem PictureQuickLookItem::previewItem() const
{
    appkit::PreviewItem preview;
    preview.url = previewItemURL();
    if (m_kind == PictureKind::CameraImages)
        preview.title = QStringLiteral("Camera Image");
    return preview;
}

PictureQuickLookController::PictureQuickLookController(PictureKind kind, ElementItemsArrayController& items)
    : m_kind(kind)
    , m_items(items)
{
}

int PictureQuickLookController::numberOfPreviewItems(appkit::PreviewPanel&)
{
    return int(m_items.arrangedItems().size());
}

appkit::PreviewItem PictureQuickLookController::previewItemAt(appkit::PreviewPanel&, int index)
{
    const QList<store::ManagedObject*> arranged = m_items.arrangedItems();
    return PictureQuickLookItem(m_kind, index >= 0 && index < arranged.size() ? arranged.at(index) : nullptr).previewItem();
}

void PictureBrowserDelegate::imageBrowserItemWasDoubleClickedAtIndex(KSImageBrowser& browser, quint32 index)
{
    if (auto* pictures = qobject_cast<PictureBrowser*>(&browser))
        pictures->showQuickLookImageAtIndex(int(index));
}
