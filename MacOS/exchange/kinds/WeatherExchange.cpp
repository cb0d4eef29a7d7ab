#include "WeatherExchange.h"

#include "ContentNode.h"

#include "Core/model/Day.h"
#include "Core/model/WeatherElement.h"

#include <cmath>

namespace {

inline const QString weatherNodeName = QStringLiteral("Weather");
inline const QString maxTempKey = QStringLiteral("maxTemp");
inline const QString minTempKey = QStringLiteral("minTemp");
inline const QString typeKey = QStringLiteral("type");
inline const QString timeStampKey = QStringLiteral("timeStamp");

// Stored temperatures are whole degrees.
std::optional<qint64> wholeDegrees(std::optional<double> degrees)
{
    if (!degrees)
        return std::nullopt;
    return qint64(std::nearbyint(*degrees));
}

} // namespace

bool WeatherExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    auto* weather = dynamic_cast<WeatherElement*>(element);
    if (!weather || (!weather->maxTemp() && !weather->minTemp() && !weather->type() && !weather->timeStamp().isValid()))
        return true;
    xml::Element values = node.appendChild(weatherNodeName);
    values.setAttribute(maxTempKey, ContentNodeWriter::temperature(weather->maxTemp()));
    values.setAttribute(minTempKey, ContentNodeWriter::temperature(weather->minTemp()));
    values.setAttribute(typeKey, ContentNodeWriter::integer(weather->type()));
    values.setAttribute(timeStampKey, ContentNodeWriter::date(weather->timeStamp()));
    return true;
}

bool WeatherElementImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> nodes = node.children(weatherNodeName);
    if (nodes.isEmpty())
        return true;
    WeatherElement* weather = day->weatherElement();
    for (const xml::Element& values : nodes) {
        ContentNodeReader reader(values);
        const auto invalid = [](const QString& name) { return QStringLiteral("Invalid format for '%1'.").arg(name); };
        const std::optional<double> maxTemp = reader.temperature(maxTempKey, ContentNodes::missingAttribute(maxTempKey, true), invalid(maxTempKey));
        const std::optional<double> minTemp = reader.temperature(minTempKey, ContentNodes::missingAttribute(minTempKey, true), invalid(minTempKey));
        const std::optional<qint64> type = reader.integer(typeKey, ContentNodes::missingAttribute(typeKey, true), invalid(typeKey));
        const QDateTime timeStamp = reader.date(timeStampKey, ContentNodes::missingAttribute(timeStampKey, true), invalid(timeStampKey));
        if (reader.failed())
            return failWith(error, reader.failure());
        weather->setMinTemp(wholeDegrees(minTemp));
        weather->setMaxTemp(wholeDegrees(maxTemp));
        weather->setType(type);
        weather->setTimeStamp(timeStamp);
    }
    return true;
}
