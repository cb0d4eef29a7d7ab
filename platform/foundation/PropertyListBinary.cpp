#include "PropertyList.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <cstring>

namespace foundation::PropertyList {
namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of binary property list dates.
constexpr qint64 referenceDateOffset = 978307200;
constexpr int maximumDepth = 512;

class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& data) : m_data(data) {}

    std::optional<QVariant> readDocument(QString* errorText)
    {
        if (m_data.size() < 8 + 32 || !m_data.startsWith("bplist0"))
            return fail(errorText, QStringLiteral("not a binary property list"));
        const qsizetype trailer = m_data.size() - 32;
        m_offsetSize = quint8(m_data.at(trailer + 6));
        m_refSize = quint8(m_data.at(trailer + 7));
        m_objectCount = readBigEndian(trailer + 8, 8);
        const quint64 top = readBigEndian(trailer + 16, 8);
        m_offsetTable = readBigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail(errorText, QStringLiteral("bad integer sizes in trailer"));
        if (m_objectCount == 0 || top >= m_objectCount || m_offsetTable < 8
            || m_offsetTable >= quint64(trailer) || (quint64(trailer) - m_offsetTable) / m_offsetSize < m_objectCount)
            return fail(errorText, QStringLiteral("bad offset table"));
        std::optional<QVariant> value = readObject(top, 0);
        if (!value)
            return fail(errorText, m_error);
        return value;
    }

private:
    std::optional<QVariant> fail(QString* errorText, const QString& why)
    {
        if (errorText)
            *errorText = QStringLiteral("malformed binary property list: %1").arg(why);
        return std::nullopt;
    }

    bool inRange(quint64 offset, quint64 length) const
    {
        return offset <= quint64(m_data.size()) && length <= quint64(m_data.size()) - offset;
    }

    quint64 readBigEndian(quint64 offset, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(m_data.at(qsizetype(offset) + i));
        return value;
    }

    std::optional<quint64> objectOffset(quint64 index)
    {
        const quint64 offset = readBigEndian(m_offsetTable + index * quint64(m_offsetSize), m_offsetSize);
        if (offset < 8 || offset >= m_offsetTable) {
            m_error = QStringLiteral("object %1 lies outside the objects").arg(index);
            return std::nullopt;
        }
        return offset;
    }

    // The count of a container or string: the low nibble, or an integer object after the marker.
    std::optional<quint64> readCount(quint64& offset, quint8 marker)
    {
        const quint64 low = marker & 0x0F;
        if (low != 0x0F)
            return low;
        if (!inRange(offset, 1))
            return std::nullopt;
        const quint8 intMarker = quint8(m_data.at(qsizetype(offset)));
        if ((intMarker & 0xF0) != 0x10)
            return std::nullopt;
        const int size = 1 << (intMarker & 0x0F);
        if (size > 8 || !inRange(offset + 1, quint64(size)))
            return std::nullopt;
        const quint64 count = readBigEndian(offset + 1, size);
        offset += 1 + quint64(size);
        return count;
    }

    std::optional<QVariant> readObject(quint64 index, int depth)
    {
        if (index >= m_objectCount) {
            m_error = QStringLiteral("object reference %1 out of range").arg(index);
            return std::nullopt;
        }
        if (depth > maximumDepth || m_path.contains(index)) {
            m_error = QStringLiteral("objects refer to each other in a cycle");
            return std::nullopt;
        }
        const std::optional<quint64> start = objectOffset(index);
        if (!start)
            return std::nullopt;
        quint64 offset = *start;
        const quint8 marker = quint8(m_data.at(qsizetype(offset++)));
        const quint8 type = marker & 0xF0;

        switch (type) {
        case 0x00:
            if (marker == 0x08)
                return QVariant(false);
            if (marker == 0x09)
                return QVariant(true);
            return QVariant();
        case 0x10: {
            const int size = 1 << (marker & 0x0F);
            if (size > 16 || !inRange(offset, quint64(size)))
                break;
            // 16-byte integers keep their low 8 bytes.
            const quint64 value = readBigEndian(offset + quint64(size > 8 ? size - 8 : 0), qMin(size, 8));
            return QVariant(qint64(value));
        }
        case 0x20: {
            const int size = 1 << (marker & 0x0F);
            if (!inRange(offset, quint64(size)))
                break;
            if (size == 4) {
                const quint32 bits = quint32(readBigEndian(offset, 4));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return QVariant(double(f));
            }
            if (size == 8) {
                const quint64 bits = readBigEndian(offset, 8);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return QVariant(d);
            }
            break;
        }
        case 0x30: {
            if (marker != 0x33 || !inRange(offset, 8))
                break;
            const quint64 bits = readBigEndian(offset, 8);
            double seconds;
            std::memcpy(&seconds, &bits, sizeof seconds);
            const qint64 ms = qint64((seconds + double(referenceDateOffset)) * 1000.0);
            return QVariant(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
        }
        case 0x40: {
            const std::optional<quint64> count = readCount(offset, marker);
            if (!count || !inRange(offset, *count))
                break;
            return QVariant(m_data.mid(qsizetype(offset), qsizetype(*count)));
        }
        case 0x50: {
            const std::optional<quint64> count = readCount(offset, marker);
            if (!count || !inRange(offset, *count))
                break;
            return QVariant(QString::fromLatin1(m_data.constData() + offset, qsizetype(*count)));
        }
        case 0x60: {
            const std::optional<quint64> count = readCount(offset, marker);
            if (!count || *count > quint64(m_data.size()) / 2 || !inRange(offset, *count * 2))
                break;
            QString text(qsizetype(*count), Qt::Uninitialized);
            for (quint64 i = 0; i < *count; ++i)
                text[qsizetype(i)] = QChar(char16_t(readBigEndian(offset + i * 2, 2)));
            return QVariant(text);
        }
        case 0x80: {
            const int size = (marker & 0x0F) + 1;
            if (size > 8 || !inRange(offset, quint64(size)))
                break;
            return QVariant(qint64(readBigEndian(offset, size)));
        }
        case 0xA0:
        case 0xD0: {
            const std::optional<quint64> count = readCount(offset, marker);
            const quint64 refs = type == 0xD0 && count ? *count * 2 : count.value_or(0);
            if (!count || *count > quint64(m_data.size()) || !inRange(offset, refs * quint64(m_refSize)))
                break;
            m_path.insert(index);
            std::optional<QVariant> result = type == 0xA0 ? readArray(offset, *count, depth) : readDict(offset, *count, depth);
            m_path.remove(index);
            return result;
        }
        default:
            break;
        }
        if (m_error.isEmpty())
            m_error = QStringLiteral("object %1 with marker 0x%2 is damaged").arg(index).arg(marker, 2, 16, QLatin1Char('0'));
        return std::nullopt;
    }

    std::optional<QVariant> readArray(quint64 offset, quint64 count, int depth)
    {
        QVariantList list;
        list.reserve(qsizetype(count));
        for (quint64 i = 0; i < count; ++i) {
            std::optional<QVariant> item = readObject(readBigEndian(offset + i * quint64(m_refSize), m_refSize), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }

    std::optional<QVariant> readDict(quint64 offset, quint64 count, int depth)
    {
        QVariantMap map;
        for (quint64 i = 0; i < count; ++i) {
            std::optional<QVariant> key = readObject(readBigEndian(offset + i * quint64(m_refSize), m_refSize), depth + 1);
            if (!key)
                return std::nullopt;
            if (key->metaType().id() != QMetaType::QString) {
                m_error = QStringLiteral("dictionary key is not a string");
                return std::nullopt;
            }
            std::optional<QVariant> value = readObject(readBigEndian(offset + (count + i) * quint64(m_refSize), m_refSize), depth + 1);
            if (!value)
                return std::nullopt;
            map.insert(key->toString(), *value);
        }
        return QVariant(map);
    }

    const QByteArray& m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_offsetTable = 0;
    QSet<quint64> m_path;
    QString m_error;
};

} // namespace

std::optional<QVariant> readBinary(const QByteArray& data, QString* errorText)
{
    BinaryReader reader(data);
    return reader.readDocument(errorText);
}

} // namespace foundation::PropertyList
