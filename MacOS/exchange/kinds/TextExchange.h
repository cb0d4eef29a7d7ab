#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

// The text entry travels as a rich-text file of its own, named by "fileID" on the Element node.
class TextExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE TextExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// Sets the imported text where the day has none, or the same characters; a different local
// text is a conflict that the user settles (keep it, take the imported one, or append it).
class TextImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE TextImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};
