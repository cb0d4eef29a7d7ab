#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

// The feeling travels as <Feeling value="-2..2"/>; a feeling without a value writes no node.
class FeelingExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE FeelingExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// The imported value replaces the local one; of several nodes the last one stays.
class FeelingNewImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE FeelingNewImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};
