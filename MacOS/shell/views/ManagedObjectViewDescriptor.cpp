#include "ManagedObjectViewDescriptor.h"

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

QString ManagedObjectViewDescriptor::description() const
{
    return ViewDescriptor::description().chopped(1) + QStringLiteral(" object=") + m_objectURI.toString() + QLatin1Char('>');
}
