#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// What a content area, a sheet or a panel shows: the class of view controller to build and a
// state shared between the descriptor's owner and the controller built from it. The class is
// named; it is looked up among the classes the running program registered.
class ViewDescriptor : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    using Pointer = std::shared_ptr<ViewDescriptor>;

    // Without a class name the descriptor is still made, and the omission is logged.
    explicit ViewDescriptor(const QVariantMap& viewState = {}, const QString& viewControllerClass = {});
    ~ViewDescriptor() override;

    static Pointer make(const QVariantMap& viewState, const QString& viewControllerClass);

    const QVariantMap& viewState() const { return m_viewState; }
    QVariant stateValue(const QString& key) const { return m_viewState.value(key); }
    // Changes one entry of the state; a change of value is announced.
    void setStateValue(const QString& key, const QVariant& value);
    void removeStateValue(const QString& key);

    QString viewControllerClassName() const { return m_viewControllerClass; }
    // The registered class of that name, or none when this program has no such class.
    const QMetaObject* viewControllerClass() const;

    QString description() const override;

Q_SIGNALS:
    void viewStateChanged(const QString& key);

private:
    QVariantMap m_viewState;
    QString m_viewControllerClass;
};

// What every view controller class named in a descriptor offers: it is made with its invokable
// default constructor and then set up from the descriptor; false when it cannot be.
class DescriptorInitializable {
public:
    virtual ~DescriptorInitializable() = default;
    virtual bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) = 0;
    // A controller already shown may show what another descriptor of its class names in its
    // own views, as a new controller would: true when it did; false (the default) to be
    // replaced by a new one.
    virtual bool showDescriptor(const ViewDescriptor::Pointer& descriptor)
    {
        Q_UNUSED(descriptor);
        return false;
    }
};
