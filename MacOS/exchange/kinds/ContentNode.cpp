#include "ContentNode.h"

#include "MacOS/exchange/archive/ArchiveFormats.h"
#include "MacOS/exchange/archive/ArchivePackage.h"

#include "platform/foundation/StringFormat.h"

#include <cmath>

std::optional<QString> ContentNodeReader::attribute(const QString& name, const QString& missing)
{
    if (failed())
        return std::nullopt;
    std::optional<QString> value = m_node.attribute(name);
    if (!value)
        fail(missing);
    return value;
}

void ContentNodeReader::fail(const QString& description)
{
    if (!failed())
        m_failure = description;
}

QString ContentNodeReader::text(const QString& name, const QString& missing)
{
    return attribute(name, missing).value_or(QString());
}

QDateTime ContentNodeReader::date(const QString& name, const QString& missing, const QString& invalid)
{
    const std::optional<QString> value = attribute(name, missing);
    if (!value || value->isEmpty())
        return QDateTime();
    const std::optional<QDateTime> date = ArchiveFormats::dateFromString(*value);
    if (!date)
        fail(invalid);
    return date.value_or(QDateTime());
}

std::optional<qint64> ContentNodeReader::integer(const QString& name, const QString& missing, const QString& invalid)
{
    const std::optional<QString> value = attribute(name, missing);
    if (!value || value->isEmpty())
        return std::nullopt;
    const std::optional<qint64> number = ArchiveFormats::integerFromString(*value);
    if (!number)
        fail(invalid);
    return number;
}

std::optional<double> ContentNodeReader::temperature(const QString& name, const QString& missing, const QString& invalid)
{
    const std::optional<QString> value = attribute(name, missing);
    if (!value || value->isEmpty())
        return std::nullopt;
    const std::optional<double> degrees = ArchiveFormats::temperatureFromString(*value);
    if (!degrees)
        fail(invalid);
    return degrees;
}

bool ContentNodeReader::flag(const QString& name, const QString& missing)
{
    const std::optional<QString> value = attribute(name, missing);
    return value && ArchiveFormats::flagValue(*value);
}

std::optional<qint64> ContentNodeReader::lenientInteger(const QString& name, const QString& missing)
{
    const std::optional<QString> value = attribute(name, missing);
    if (!value || value->isEmpty())
        return std::nullopt;
    return qint64(ArchiveFormats::lenientIntegerValue(*value));
}

namespace ContentNodeWriter {

QString date(const QDateTime& date)
{
    return ArchiveFormats::stringFromDate(date);
}

QString integer(std::optional<qint64> value)
{
    return value ? ArchiveFormats::stringFromInteger(*value) : QString();
}

QString temperature(std::optional<qint64> value)
{
    return value ? ArchiveFormats::stringFromTemperature(double(*value)) : QString();
}

} // namespace ContentNodeWriter

namespace ContentNodes {

std::optional<QList<xml::Element>> itemNodes(const QList<xml::Element>& containers, const QString& itemName, QString* failure)
{
    QList<xml::Element> items;
    for (const xml::Element& container : containers) {
        items.append(container.children(itemName));
        if (items.size() > ArchivePackage::maximumItemNodesPerElement) {
            *failure = foundation::format(QStringLiteral("Too many '%@' elements."), itemName);
            return std::nullopt;
        }
    }
    return items;
}

QString missingAttribute(const QString& name, bool fullStop)
{
    return foundation::format(fullStop ? QStringLiteral("Missing attribute '%@'.") : QStringLiteral("Missing attribute '%@'"), name);
}

} // namespace ContentNodes
