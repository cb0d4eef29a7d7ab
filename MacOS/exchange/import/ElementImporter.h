#pragma once

#include "ImportedDay.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Context.h"
#include "platform/foundation/Error.h"
#include "platform/xml/XmlDocument.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Day;
class Diary;
class ElementInfo;

// The base of the per-kind importers, which the element-kind registry names in its column
// "ImporterClass". A subclass is a QObject with an invokable default constructor, registered
// by name in the programs; an import run makes one when it first meets the kind, begins it
// once, hands it every "Element" node of its kind and ends it when the run ends.
//
// importElement() merges one node into the diary's day, through the importer's context: it
// adds and updates, and takes a file of the day into the diary by moving it to the path of
// the new file object (ImporterFile::moveFileToPath), never by joining a name read from the
// node to a path. It saves nothing: the import saves or rolls back the whole day. The error
// slot is read as well as written: on entry it holds what this importer answered for the
// node at the previous attempt, with the user's solution under ImportErrors::solutionKey, or
// nothing. A failure fills it and answers false; the day is then rolled back.
class ElementImporter : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    Q_INVOKABLE ElementImporter() = default;

    // A new importer of the class for the kind and the diary; none when the class makes no
    // importer (logged).
    static std::unique_ptr<ElementImporter> make(const QMetaObject* importerClass, ElementInfo* elementInfo, Diary* diary);

    ElementInfo* elementInfo() const { return m_elementInfo; }
    Diary* diary() const { return m_diary; }
    store::Context* context() const { return m_context; }

    virtual void beginImport() {}
    virtual void endImport() {}
    // The base fails with "Not implemented".
    virtual bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error);

    QString description() const override;

protected:
    // Fills the slot with a failure of the diary's domain and answers false, for the common
    // "return failWith(...)".
    static bool failWith(foundation::Error* error, const QString& description, const foundation::Error& underlying = {});

private:
    ElementInfo* m_elementInfo = nullptr;
    Diary* m_diary = nullptr;
    QPointer<store::Context> m_context;
};
