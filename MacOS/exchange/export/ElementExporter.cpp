#include "ElementExporter.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Model.h"

#include <QHash>

std::unique_ptr<ElementExporter> ElementExporter::make(const QMetaObject* exporterClass, ElementInfo* elementInfo, Diary* diary)
{
    if (!foundation::ClassRegistry::isSubclass(exporterClass, &ElementExporter::staticMetaObject)) {
        ClassLogger(QStringLiteral("ElementExporter")).error(QStringLiteral("'%s' is no element exporter"), exporterClass ? exporterClass->className() : "(none)");
        return nullptr;
    }
    std::unique_ptr<ElementExporter> exporter(qobject_cast<ElementExporter*>(exporterClass->newInstance()));
    if (!exporter) {
        ClassLogger(QStringLiteral("ElementExporter")).error(QStringLiteral("unable to create an exporter of class '%s'"), exporterClass->className());
        return nullptr;
    }
    exporter->m_elementInfo = elementInfo;
    exporter->m_diary = diary;
    return exporter;
}

bool ElementExporter::exportElement(Element*, xml::Element, QList<ExporterFile>&, foundation::Error* error)
{
    this->error(QStringLiteral("exportElement:toXMLElement:files:error: not implemented"));
    if (error)
        *error = ErrorAdditions::errorWithUserInfo({{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Not implemented")}});
    return false;
}

QString ElementExporter::description() const
{
    return QStringLiteral("<%1: %2>").arg(QString::fromLatin1(metaObject()->className()), m_elementInfo ? m_elementInfo->id() : QStringLiteral("(no kind)"));
}

void ElementExporter::loadFaults(const QList<store::ManagedObject*>& objects) const
{
    QHash<const store::Entity*, QList<store::ManagedObject*>> faultsByTable;
    store::Context* context = nullptr;
    for (store::ManagedObject* object : objects) {
        if (object && object->isFault()) {
            faultsByTable[object->entity().rootEntity()].append(object);
            context = object->managedObjectContext();
        }
    }
    for (auto faults = faultsByTable.cbegin(); faults != faultsByTable.cend(); ++faults) {
        store::FetchRequest request;
        request.entity = faults.key();
        request.predicate = store::Predicate::withFormat(QStringLiteral("self IN %@"), faults.value());
        foundation::Error failure;
        if (!context->execute(request, &failure))
            error(QStringLiteral("unable to read %@ objects at once: %@"), faults.key()->name(), failure);
    }
}

void ElementExporter::keepForTheRun(const QList<store::ManagedObject*>& sharedObjects)
{
    for (store::ManagedObject* object : sharedObjects) {
        if (object && !m_sharedObjects.contains(object))
            m_sharedObjects.emplace(object, store::ObjectHold(object));
    }
}
