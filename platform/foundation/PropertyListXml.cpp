#include "PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace foundation::PropertyList {
namespace {

constexpr int maximumDepth = 512;

class XmlReader {
public:
    explicit XmlReader(const QByteArray& data) : m_xml(data) {}

    std::optional<QVariant> readDocument(QString* errorText)
    {
        // Skip to <plist>, or straight to the value when there is no plist element.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isDTD() || m_xml.isEntityReference())
                continue;
            if (m_xml.isStartElement()) {
                if (m_xml.name() == QLatin1String("plist")) {
                    if (!nextStartElement())
                        return fail(errorText, QStringLiteral("empty property list"));
                }
                std::optional<QVariant> value = readValue(0);
                if (!value)
                    return fail(errorText, m_error);
                return value;
            }
        }
        return fail(errorText, m_xml.hasError() ? m_xml.errorString() : QStringLiteral("no property list found"));
    }

private:
    std::optional<QVariant> fail(QString* errorText, const QString& why)
    {
        if (errorText)
            *errorText = QStringLiteral("malformed XML property list at line %1: %2").arg(m_xml.lineNumber()).arg(why);
        return std::nullopt;
    }

    bool nextStartElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isEndElement())
                return false;
        }
        return false;
    }

    std::optional<QString> readText()
    {
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) {
            m_error = m_xml.errorString();
            return std::nullopt;
        }
        return text;
    }

    std::optional<QVariant> readValue(int depth)
    {
        if (depth > maximumDepth) {
            m_error = QStringLiteral("nested too deeply");
            return std::nullopt;
        }
        const QStringView tag = m_xml.name();
        if (tag == QLatin1String("dict"))
            return readDict(depth);
        if (tag == QLatin1String("array"))
            return readArray(depth);
        if (tag == QLatin1String("true") || tag == QLatin1String("false")) {
            const bool value = tag == QLatin1String("true");
            m_xml.skipCurrentElement();
            return QVariant(value);
        }
        const QString tagName = tag.toString();
        const std::optional<QString> text = readText();
        if (!text)
            return std::nullopt;
        if (tagName == QLatin1String("string"))
            return QVariant(*text);
        if (tagName == QLatin1String("integer")) {
            bool ok = false;
            const qint64 value = text->trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(value);
            const quint64 unsignedValue = text->trimmed().toULongLong(&ok);
            if (ok)
                return QVariant(qint64(unsignedValue));
            m_error = QStringLiteral("bad integer \"%1\"").arg(*text);
            return std::nullopt;
        }
        if (tagName == QLatin1String("real")) {
            bool ok = false;
            const double value = text->trimmed().toDouble(&ok);
            if (!ok) {
                m_error = QStringLiteral("bad real \"%1\"").arg(*text);
                return std::nullopt;
            }
            return QVariant(value);
        }
        if (tagName == QLatin1String("date")) {
            QDateTime date = QDateTime::fromString(text->trimmed(), Qt::ISODate);
            if (!date.isValid()) {
                m_error = QStringLiteral("bad date \"%1\"").arg(*text);
                return std::nullopt;
            }
            return QVariant(date.toUTC());
        }
        if (tagName == QLatin1String("data")) {
            QByteArray compact = text->toLatin1();
            compact.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\t', QByteArray()).replace('\r', QByteArray());
            auto decoded = QByteArray::fromBase64Encoding(compact);
            if (!decoded) {
                m_error = QStringLiteral("bad base64 data");
                return std::nullopt;
            }
            return QVariant(*decoded);
        }
        m_error = QStringLiteral("unknown element <%1>").arg(tagName);
        return std::nullopt;
    }

    std::optional<QVariant> readArray(int depth)
    {
        QVariantList list;
        while (nextStartElement()) {
            std::optional<QVariant> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        if (m_xml.hasError()) {
            m_error = m_xml.errorString();
            return std::nullopt;
        }
        return QVariant(list);
    }

    std::optional<QVariant> readDict(int depth)
    {
        QVariantMap map;
        while (nextStartElement()) {
            if (m_xml.name() != QLatin1String("key")) {
                m_error = QStringLiteral("expected <key> in <dict>");
                return std::nullopt;
            }
            const std::optional<QString> key = readText();
            if (!key)
                return std::nullopt;
            if (!nextStartElement()) {
                m_error = QStringLiteral("key \"%1\" has no value").arg(*key);
                return std::nullopt;
            }
            std::optional<QVariant> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            map.insert(*key, *value);
        }
        if (m_xml.hasError()) {
            m_error = m_xml.errorString();
            return std::nullopt;
        }
        return QVariant(map);
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

void writeValue(QXmlStreamWriter& xml, const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        xml.writeStartElement(QStringLiteral("dict"));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        return;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        writeValue(xml, map);
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        xml.writeStartElement(QStringLiteral("array"));
        const QVariantList list = value.toList();
        for (const QVariant& item : list)
            writeValue(xml, item);
        xml.writeEndElement();
        return;
    }
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        xml.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        return;
    case QMetaType::QDateTime:
        xml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        return;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        return;
    default:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
        return;
    }
}

} // namespace

std::optional<QVariant> readXml(const QByteArray& data, QString* errorText)
{
    XmlReader reader(data);
    return reader.readDocument(errorText);
}

QByteArray writeXml(const QVariant& value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, value);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace foundation::PropertyList
