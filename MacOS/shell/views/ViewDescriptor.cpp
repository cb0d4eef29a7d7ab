#include "ViewDescriptor.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Description.h"

ViewDescriptor::ViewDescriptor(const QVariantMap& viewState, const QString& viewControllerClass)
    : m_viewState(viewState)
    , m_viewControllerClass(viewControllerClass)
{
    if (viewControllerClass.isEmpty())
        error(QStringLiteral("class is NULL"));
}

ViewDescriptor::~ViewDescriptor() = default;

ViewDescriptor::Pointer ViewDescriptor::make(const QVariantMap& viewState, const QString& viewControllerClass)
{
    return std::make_shared<ViewDescriptor>(viewState, viewControllerClass);
}

void ViewDescriptor::setStateValue(const QString& key, const QVariant& value)
{
    const auto current = m_viewState.constFind(key);
    if (current != m_viewState.cend() && *current == value)
        return;
    m_viewState.insert(key, value);
    Q_EMIT viewStateChanged(key);
}

void ViewDescriptor::removeStateValue(const QString& key)
{
    if (m_viewState.remove(key) > 0)
        Q_EMIT viewStateChanged(key);
}

const QMetaObject* ViewDescriptor::viewControllerClass() const
{
    return m_viewControllerClass.isEmpty() ? nullptr : foundation::ClassRegistry::shared().classNamed(m_viewControllerClass);
}

QString ViewDescriptor::description() const
{
    return QStringLiteral("<%1: 0x%2 class=%3 state=%4>")
        .arg(className())
        .arg(quintptr(this), 0, 16)
        .arg(m_viewControllerClass.isEmpty() ? QStringLiteral("(null)") : m_viewControllerClass)
        .arg(foundation::describe(m_viewState));
}
