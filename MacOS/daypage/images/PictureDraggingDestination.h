#pragma once

#include "PictureKind.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/collectors/images/PictureThumbnail.h"
#include "platform/appkit/DraggingDestination.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <optional>

class Element;
class KSImageBrowser;

// What a drop on a picture element (its browser or its empty view) adds: picture files, in the
// order of their names, from the drop position on and two seconds apart; or dragged image
// data as one picture. Files are read only when they are regular files of a picture extension
// within the size the picture helpers decode, so a drop never reads a device, a pipe or a
// folder. The day of the page does not matter.
class PictureDraggingDestination : public appkit::DraggingDestination, public LoggingAdditions {
public:
    // Pictures larger than the picture helpers decode are refused before they are read.
    static constexpr qint64 maximumFileBytes = qint64(PictureThumbnail::decodingLimitMegabytes) * 1024 * 1024;
    static constexpr qint64 secondsBetweenFiles = 2;

    PictureDraggingDestination(PictureKind kind, Element* element, KSImageBrowser* browser);

    Qt::DropAction draggingEntered(const QMimeData& contents) override;
    bool performDragOperation(const QMimeData& contents) override;

    // Local files the contents name, as paths.
    static QStringList filePaths(const QMimeData& contents);
    // A regular file with a picture extension.
    static bool isPictureFile(const QString& path);
    // The dragged image data as a picture; none when there is none or it cannot be read.
    static std::optional<QImage> draggedImage(const QMimeData& contents);

    // A picture file within the size cap whose contents a picture reader recognises.
    static bool isReadablePicture(const QString& path);

private:
    qint64 insertionIndex() const;
    bool dropFiles(QStringList paths);
    bool dropImage(const QImage& image);

    PictureKind m_kind;
    Element* m_element;
    QPointer<KSImageBrowser> m_browser;
};
