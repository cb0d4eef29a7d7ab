#pragma once

#include <QImage>
#include <QStringList>

#include <optional>

class QMimeData;

// What dragged or pasted contents carry that a picture drop takes: local files, or image data
// of this program or of another one.
namespace appkit::DraggedContents {

// The types a view that takes pictures registers for.
QStringList pictureTypes();

// The local files the contents name, as absolute paths, in their order; an address whose path
// holds a null character or is relative names none.
QStringList localFilePaths(const QMimeData& contents);

// The image data as a picture; none when there is none, it cannot be read, or another program
// offers more than maximumBytes of it.
std::optional<QImage> image(const QMimeData& contents, qint64 maximumBytes);

} // namespace appkit::DraggedContents
