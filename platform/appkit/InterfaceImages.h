#pragma once

#include <QImage>
#include <QString>

namespace appkit {

// The pictures of the interface, read and decoded once and shared from then on: views that are
// made again at every turn of a page would otherwise read the same files each time.
namespace InterfaceImages {

// The image in the file (a resource path or a file); null when it cannot be read.
QImage image(const QString& path);
// The image of that name among the program's images (":/images/<name>.png").
QImage named(const char* name);

} // namespace InterfaceImages

} // namespace appkit
