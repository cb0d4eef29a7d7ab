#pragma once

#include <QByteArrayView>

class QIODevice;

// A look at image data before it is decoded: a decoder believes the sizes the data declares, so a
// few hundred bytes that claim a block of gigabytes make it ask for that much memory at once.
namespace appkit::ImageDataCheck {

// False when the data is a PNG with a block that claims more bytes than the data holds; data of
// any other format is left to its decoder.
bool declaresNoMoreThanItHolds(QByteArrayView data);

// The same for what a device holds from its position on, reading only the blocks' heads; the
// position is left where it was. A device that cannot seek is left to its decoder.
bool declaresNoMoreThanItHolds(QIODevice& device);

} // namespace appkit::ImageDataCheck
