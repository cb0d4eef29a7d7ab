#pragma once

#include <QByteArrayView>

// A look at image data before it is decoded: a decoder believes the sizes the data declares, so a
// few hundred bytes that claim a block of gigabytes make it ask for that much memory at once.
namespace appkit::ImageDataCheck {

// False when the data is a PNG with a block that claims more bytes than the data holds; data of
// any other format is left to its decoder.
bool declaresNoMoreThanItHolds(QByteArrayView data);

} // namespace appkit::ImageDataCheck
