#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

// Collected items found again by a key within the day's element and merged by one value:
// chats (the later update), visited pages (the later visit, with its title) and songs (the
// longer duration). Every other value of a local item stays.

class ChatExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE ChatExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

class ChatImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE ChatImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};

class WebsiteExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE WebsiteExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// A new page's domain is the diary's domain of that name, made once when missing.
class WebsiteImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE WebsiteImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};

class MusicExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE MusicExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

class MusicElementImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE MusicElementImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};
