#include "ManagedObjectViewDescriptor.h"

#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/objectstore/Context.h"

ManagedObjectViewDescriptor::ManagedObjectViewDescriptor(const QVariantMap& viewState, const QString& viewControllerClass, const QUrl& objectURI)
    : ViewDescriptor(viewState, viewControllerClass)
    , m_objectURI(objectURI)
{
}

ManagedObjectViewDescriptor::~ManagedObjectViewDescriptor() = default;

ManagedObjectViewDescriptor::Pointer ManagedObjectViewDescriptor::make(const QVariantMap& viewState, const QString& viewControllerClass, const QUrl& objectURI)
{
    return std::make_shared<ManagedObjectViewDescriptor>(viewState, viewControllerClass, objectURI);
}

ManagedObjectViewDescriptor::Pointer ManagedObjectViewDescriptor::make(const QVariantMap& viewState, const QString& viewControllerClass, store::ManagedObject* object)
{
    auto descriptor = std::make_shared<ManagedObjectViewDescriptor>(viewState, viewControllerClass, object ? object->objectID().uriRepresentation() : QUrl());
    descriptor->m_heldObject = object;
    return descriptor;
}

store::ManagedObject* ManagedObjectViewDescriptor::object() const
{
    if (m_heldObject)
        return m_heldObject;
    store::Context* const context = m_database ? m_database->context() : nullptr;
    if (!context || m_objectURI.isEmpty())
        return nullptr;
    const store::ObjectID id = context->persistentStoreCoordinator()->objectIDForURIRepresentation(m_objectURI);
    return !id.isValid() ? nullptr : context->existingObjectWithID(id);
}

QString ManagedObjectViewDescriptor::description() const
{
    return ViewDescriptor::description().chopped(1) + QStringLiteral(" object=") + m_objectURI.toString() + QLatin1Char('>');
}
