#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

// The periods the computer was in use, found again by their begin and end within a second; a
// local period never changes.
class ComputerUsageExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE ComputerUsageExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

class ComputerUsageImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE ComputerUsageImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};

// The time spent per application: <Usages> names each application by its bundle identifier,
// <Applications> describes those applications, which the diary shares across days.
class ApplicationExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE ApplicationExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// Applications are found by bundle identifier (a local one keeps its name) or made; a local
// usage of the same application keeps the longer times.
class ApplicationImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE ApplicationImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};
