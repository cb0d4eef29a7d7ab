#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

// The weather travels as <Weather maxTemp minTemp type timeStamp/>; a weather that holds no
// value at all writes no node.
class WeatherExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE WeatherExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// The imported values replace the local ones; of several nodes the last one stays.
class WeatherElementImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE WeatherElementImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};
