#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

namespace store {
class EntityClass;
}

// What sets persons, places and topics apart: their entities, the item's key of its record,
// the nodes' names, and the topic's type.
struct NamedRecordKind {
    const store::EntityClass* elementClass;
    const store::EntityClass* itemClass;
    const store::EntityClass* recordClass;
    QString recordKey;
    QString containerName;
    QString nodeName;
    bool hasType = false;
    QString recordFetchFailure;

    static const NamedRecordKind& persons();
    static const NamedRecordKind& places();
    static const NamedRecordKind& topics();
};

// Each item travels with its record's name and its position on the day.
class NamedRecordExporter : public ElementExporter {
    Q_OBJECT
public:
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;

protected:
    explicit NamedRecordExporter(const NamedRecordKind& kind) : m_kind(kind) {}

private:
    const NamedRecordKind& m_kind;
};

// The record is the diary's one of exactly that name, made when missing; the day gets an item
// for it unless it has one already, which then keeps its position.
class NamedRecordImporter : public ElementImporter {
    Q_OBJECT
public:
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;

protected:
    explicit NamedRecordImporter(const NamedRecordKind& kind) : m_kind(kind) {}

private:
    const NamedRecordKind& m_kind;
};

class PersonExporter : public NamedRecordExporter {
    Q_OBJECT
public:
    Q_INVOKABLE PersonExporter() : NamedRecordExporter(NamedRecordKind::persons()) {}
};

class PlaceExporter : public NamedRecordExporter {
    Q_OBJECT
public:
    Q_INVOKABLE PlaceExporter() : NamedRecordExporter(NamedRecordKind::places()) {}
};

class TopicExporter : public NamedRecordExporter {
    Q_OBJECT
public:
    Q_INVOKABLE TopicExporter() : NamedRecordExporter(NamedRecordKind::topics()) {}
};

class PersonImporter : public NamedRecordImporter {
    Q_OBJECT
public:
    Q_INVOKABLE PersonImporter() : NamedRecordImporter(NamedRecordKind::persons()) {}
};

class PlaceImporter : public NamedRecordImporter {
    Q_OBJECT
public:
    Q_INVOKABLE PlaceImporter() : NamedRecordImporter(NamedRecordKind::places()) {}
};

class TopicImporter : public NamedRecordImporter {
    Q_OBJECT
public:
    Q_INVOKABLE TopicImporter() : NamedRecordImporter(NamedRecordKind::topics()) {}
};
