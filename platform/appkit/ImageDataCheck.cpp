#include "ImageDataCheck.h"

#include <QtEndian>

namespace appkit::ImageDataCheck {

namespace {

constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype pngChunkFrame = 12; // length, type and checksum around a chunk's data

} // namespace

bool declaresNoMoreThanItHolds(QByteArrayView data)
{
    if (!data.startsWith(pngSignature))
        return true;
    qsizetype offset = pngSignature.size();
    while (data.size() - offset >= pngChunkFrame) {
        const quint32 length = qFromBigEndian<quint32>(data.data() + offset);
        if (length > quint64(data.size() - offset - pngChunkFrame))
            return false;
        if (data.sliced(offset + 4, 4) == QByteArrayView("IEND"))
            return true;
        offset += pngChunkFrame + qsizetype(length);
    }
    return true;
}

} // namespace appkit::ImageDataCheck
