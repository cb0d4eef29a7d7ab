#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QString>
#include <QtEndian>

// Encoded pictures of known sizes and colours for the import tests, made in memory.
namespace sampleimages {

inline QImage plain(QSize size, const QColor& colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        qFatal("cannot encode a %s sample: %s", format, qPrintable(writer.errorString()));
    return data;
}

inline QByteArray jpeg(QSize size, const QColor& colour = QColor(40, 120, 200))
{
    return encoded(plain(size, colour), "jpeg", 90);
}

// Left half red, right half blue: shows which way a picture was turned.
inline QImage halves(QSize size)
{
    QImage image = plain(size, Qt::blue);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    }
    return image;
}

// A JPEG whose EXIF orientation (6) asks to turn it a quarter clockwise to show it upright.
inline QByteArray jpegTurnedClockwise(QSize storedSize)
{
    const QByteArray plainJpeg = encoded(halves(storedSize), "jpeg", 95);
    // Big-endian TIFF header, one IFD entry: Orientation (0x0112), SHORT, 1, value 6.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1");
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    return plainJpeg.left(2) + segment + plainJpeg.mid(2);
}

// An uncompressed true-colour TGA 2.0 (Qt reads TGA but does not write it).
inline QByteArray tga(QSize size, const QColor& colour)
{
    QByteArray data(18, '\0');
    data[2] = 2;
    data[12] = char(size.width() & 0xff);
    data[13] = char(size.width() >> 8);
    data[14] = char(size.height() & 0xff);
    data[15] = char(size.height() >> 8);
    data[16] = 24;
    for (int i = 0; i < size.width() * size.height(); ++i)
        data.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
    // No extension or developer area, then the signature.
    return data + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
}

// The classic one-pixel transparent GIF.
inline QByteArray transparentGif()
{
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
}

// A PNG whose header claims 100000 by 100000 pixels, followed by next to no picture data.
inline QByteArray pngClaimingAHugeSize()
{
    const auto chunk = [](const QByteArray& type, const QByteArray& body) {
        QByteArray bytes(4, '\0');
        qToBigEndian(quint32(body.size()), bytes.data());
        const QByteArray typed = type + body;
        // CRC-32 of type and body, as PNG wants it.
        quint32 crc = 0xffffffffu;
        for (const char byte : typed) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        QByteArray tail(4, '\0');
        qToBigEndian(crc ^ 0xffffffffu, tail.data());
        return bytes + typed + tail;
    };
    QByteArray header(13, '\0');
    qToBigEndian(quint32(100000), header.data());
    qToBigEndian(quint32(100000), header.data() + 4);
    header[8] = 8;
    header[9] = 6;
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", header) + chunk("IDAT", QByteArray::fromHex("789c030000000001")) +
        chunk("IEND", {});
}

} // namespace sampleimages
