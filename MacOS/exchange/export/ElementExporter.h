#pragma once

#include "ExporterFile.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Error.h"
#include "platform/objectstore/ObjectHold.h"
#include "platform/xml/XmlDocument.h"

#include <QList>
#include <QObject>

#include <memory>
#include <unordered_map>

class Diary;
class Element;
class ElementInfo;

namespace store {
class ManagedObject;
}

// The base of the per-kind exporters, which the element-kind registry names in its column
// "ExporterClass". A subclass is a QObject with an invokable default constructor, registered
// by name in the programs; the export makes one per chosen kind for each run, begins it before
// the first day, hands it every element of its kind and ends it when the run ends.
//
// exportElement() writes the kind's content into the day's "Element" node (its "id" is set
// already) and appends the files that travel with it to the day's list, naming each by its
// global ID ("fileID", "thumbnailFileID"). An exporter does not fail on a missing element
// file: it logs it and leaves the item out. What it writes its importer must read back.
class ElementExporter : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    Q_INVOKABLE ElementExporter() = default;

    // A new exporter of the class for the kind and the diary; none when the class makes no
    // exporter (logged).
    static std::unique_ptr<ElementExporter> make(const QMetaObject* exporterClass, ElementInfo* elementInfo, Diary* diary);

    ElementInfo* elementInfo() const { return m_elementInfo; }
    Diary* diary() const { return m_diary; }

    // Once per run, around all days; formatters and the like are made here.
    virtual void beginExport() {}
    virtual void endExport() {}
    // The base fails with "Not implemented".
    virtual bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error);

    QString description() const override;

protected:
    // Reads the objects that are still faults (the files of a day's items, say) in one query
    // per table rather than one each. A failure only logs: each object then reads itself.
    void loadFaults(const QList<store::ManagedObject*>& objects) const;
    // Keeps objects that many days share (records, domains, applications) for the rest of the
    // run, read once, while the export lets go of each day's own objects after the day.
    void keepForTheRun(const QList<store::ManagedObject*>& sharedObjects);

private:
    std::unordered_map<const store::ManagedObject*, store::ObjectHold> m_sharedObjects;
    ElementInfo* m_elementInfo = nullptr;
    Diary* m_diary = nullptr;
};
