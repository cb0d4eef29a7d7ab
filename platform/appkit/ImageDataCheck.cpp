#include "ImageDataCheck.h"

#include <QIODevice>
#include <QtEndian>

#include <functional>

namespace appkit::ImageDataCheck {

namespace {

constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype pngChunkFrame = 12; // length, type and checksum around a chunk's data
constexpr qsizetype pngChunkHead = 8; // length and type

// Walks the chunks of PNG data of the given size whose chunk heads headAt reads (empty when it
// cannot), from the first chunk to the end chunk.
bool pngChunksFit(qint64 size, const std::function<QByteArray(qint64 offset)>& headAt)
{
    qint64 offset = pngSignature.size();
    while (size - offset >= pngChunkFrame) {
        const QByteArray head = headAt(offset);
        if (head.size() < pngChunkHead)
            return true;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        if (length > quint64(size - offset - pngChunkFrame))
            return false;
        if (QByteArrayView(head).sliced(4, 4) == QByteArrayView("IEND"))
            return true;
        offset += pngChunkFrame + qint64(length);
    }
    return true;
}

} // namespace

bool declaresNoMoreThanItHolds(QByteArrayView data)
{
    if (!data.startsWith(pngSignature))
        return true;
    return pngChunksFit(data.size(), [data](qint64 offset) { return data.sliced(offset, pngChunkHead).toByteArray(); });
}

bool declaresNoMoreThanItHolds(QIODevice& device)
{
    if (device.isSequential() || device.peek(pngSignature.size()) != pngSignature)
        return true;
    const qint64 start = device.pos();
    const bool fits = pngChunksFit(device.size() - start, [&device, start](qint64 offset) {
        return device.seek(start + offset) ? device.read(pngChunkHead) : QByteArray();
    });
    device.seek(start);
    return fits;
}

} // namespace appkit::ImageDataCheck
