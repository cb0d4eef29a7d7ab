#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

// Collected messages with a deletion flag, found again by the identifier their source gave
// them within the day's element: mails, calendar events and news articles.

// Each mail is an <Item> right below the Element node, with its message file when it exists.
class MailExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE MailExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// A local mail only takes over a deletion, which also takes away the persons that only this
// mail brought to the day; a missing mail is added with its message file.
class MailImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE MailImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};

class CalendarExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE CalendarExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// A local event only takes over a deletion; a missing one is added.
class CalendarImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE CalendarImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};

class NewsExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE NewsExporter() = default;
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;
};

// The imported article replaces every value of the local one, its deletion flag included.
class NewsElementImporter : public ElementImporter {
    Q_OBJECT
public:
    Q_INVOKABLE NewsElementImporter() = default;
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;
};
