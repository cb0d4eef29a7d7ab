#include "PictureDraggingDestination.h"

#include "Core/dates/DateAdditions.h"
#include "Core/images/ImageAdditions.h"
#include "Core/model/Element.h"
#include "MacOS/collectors/images/PictureItems.h"
#include "platform/appkit/DraggedContents.h"
#include "platform/foundation/Range.h"
#include "platform/kestromac/KSImageBrowser.h"
#include "platform/objectstore/Context.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

PictureDraggingDestination::PictureDraggingDestination(PictureKind kind, Element* element, KSImageBrowser* browser)
    : m_kind(kind)
    , m_element(element)
    , m_browser(browser)
{
}

QStringList PictureDraggingDestination::filePaths(const QMimeData& contents)
{
    return appkit::DraggedContents::localFilePaths(contents);
}

bool PictureDraggingDestination::isPictureFile(const QString& path)
{
    return ImageAdditions::isImageFile(path) && QFileInfo(path).isFile();
}

std::optional<QImage> PictureDraggingDestination::draggedImage(const QMimeData& contents)
{
    return appkit::DraggedContents::image(contents, maximumFileBytes);
}

Qt::DropAction PictureDraggingDestination::draggingEntered(const QMimeData& contents)
{
    const QStringList paths = filePaths(contents);
    if (std::any_of(paths.cbegin(), paths.cend(), isPictureFile))
        return Qt::CopyAction;
    return draggedImage(contents) ? Qt::CopyAction : Qt::IgnoreAction;
}

qint64 PictureDraggingDestination::insertionIndex() const
{
    if (m_element->isEmpty() || !m_browser)
        return 0;
    const quint32 index = m_browser->currentDragDestinationIndex();
    // A drop that was not placed over the browser appends.
    return index == KSImageBrowser::noDropIndex ? foundation::NotFound : qint64(index);
}

bool PictureDraggingDestination::performDragOperation(const QMimeData& contents)
{
    if (!m_element)
        return false;
    const QStringList paths = filePaths(contents);
    bool stored = true;
    if (!paths.isEmpty())
        stored = dropFiles(paths);
    else if (const std::optional<QImage> image = draggedImage(contents))
        stored = dropImage(*image);
    if (store::Context* context = m_element->managedObjectContext())
        context->processPendingChanges();
    return stored;
}

bool PictureDraggingDestination::isReadablePicture(const QString& path)
{
    const QFileInfo file(path);
    if (file.size() > maximumFileBytes)
        return false;
    QImageReader reader(path);
    if (!reader.canRead()) {
        // Formats without a mark of their own are told by the extension.
        reader.setFormat(file.suffix().toLower().toLatin1());
        if (!reader.canRead())
            return false;
    }
    return true;
}

bool PictureDraggingDestination::dropFiles(QStringList paths)
{
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    qint64 index = insertionIndex();
    QDateTime date = DateAdditions::currentDiaryDate();
    for (const QString& path : std::as_const(paths)) {
        if (!isPictureFile(path))
            continue;
        foundation::Error failure;
        store::ManagedObject* item = isReadablePicture(path) ? PictureKinds::storeFile(m_kind, m_element, path, index, &failure) : nullptr;
        if (!item && failure.code() == qint64(PictureItems::Failure::UnreadableFile) && m_kind != PictureKind::Photos) {
            error(QStringLiteral("unable to load file data '%@'"), path);
            return false;
        }
        if (!item) {
            error(QStringLiteral("unable to create item for file '%@'"), path);
            return false;
        }
        PictureKinds::setItemDate(m_kind, item, date);
        date = date.addSecs(secondsBetweenFiles);
        if (index != foundation::NotFound)
            ++index;
    }
    return true;
}

bool PictureDraggingDestination::dropImage(const QImage& image)
{
    if (PictureKinds::storeImage(m_kind, m_element, image, insertionIndex()))
        return true;
    error(PictureKinds::imageDataFailureLine(m_kind));
    return false;
}
