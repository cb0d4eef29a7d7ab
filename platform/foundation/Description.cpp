#include "Description.h"

#include "Error.h"
#include "Exception.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QTimeZone>

namespace foundation {
namespace {

QString indentLines(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return result;
}

QString describeList(const QVariantList& list)
{
    if (list.isEmpty())
        return QStringLiteral("(\n)");
    QStringList parts;
    parts.reserve(list.size());
    for (const QVariant& item : list)
        parts.append(QStringLiteral("    ") + indentLines(describe(item)));
    return QStringLiteral("(\n") + parts.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

QString describeMap(const QVariantMap& map)
{
    QString result = QStringLiteral("{\n");
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result += QStringLiteral("    ") + it.key() + QStringLiteral(" = ") + indentLines(describe(it.value())) + QStringLiteral(";\n");
    return result + QLatin1Char('}');
}

QString describeBytes(const QByteArray& bytes)
{
    QString hex = QString::fromLatin1(bytes.toHex());
    // Groups of four bytes, as the platform prints data.
    for (qsizetype i = 8; i < hex.size(); i += 9)
        hex.insert(i, QLatin1Char(' '));
    return QLatin1Char('<') + hex + QLatin1Char('>');
}

} // namespace

QString describeObject(const QObject* object)
{
    if (!object)
        return nullDescription();
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(object->metaObject()->className()))
        .arg(quintptr(object), 0, 16);
}

QString describe(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return nullDescription();

    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        return text.isNull() ? nullDescription() : text;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QByteArray:
        return describeBytes(value.toByteArray());
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return describeList(value.toList());
    case QMetaType::QVariantMap:
        return describeMap(value.toMap());
    case QMetaType::QObjectStar:
        return describeObject(value.value<QObject*>());
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Error>())
        return value.value<Error>().description();
    if (value.metaType() == QMetaType::fromType<Exception>())
        return value.value<Exception>().description();
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

} // namespace foundation
