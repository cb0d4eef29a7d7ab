#pragma once

#include "Core/configuration/ConfigurationNode.h"
#include "ValueTransformer.h"

#include "platform/foundation/Disposable.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QWidget;

// Keeps a control in step with one key of a configuration node: the control shows the stored
// value (through the transformer, then the placeholder when that gives nothing) and follows
// every change of the key, in this program or the other; what the user does in the control is
// written back at once. The binding lives as long as the control; unbind() ends it earlier.
class ConfigurationBinding : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<const ValueTransformer> transformer;
        // Shown when the key holds nothing (after the transformer).
        QVariant nullPlaceholder;
    };
    using Show = std::function<void(const QVariant& value)>;

    ConfigurationBinding(QWidget* control, ConfigurationNode* node, QString key, Options options, Show show);
    ~ConfigurationBinding() override;

    // The check box's or radio button's state; a click writes it.
    static ConfigurationBinding* bindChecked(QAbstractButton* button, ConfigurationNode* node, const QString& key, Options options = {});
    // The pop-up's item whose data is the value; choosing an item writes its data.
    static ConfigurationBinding* bindSelectedTag(QComboBox* popUp, ConfigurationNode* node, const QString& key, Options options = {});

    const QString& key() const { return m_key; }
    ConfigurationNode* node() const { return m_node; }
    QWidget* control() const { return m_control; }
    bool isBound() const { return m_bound; }

    // What the control shows for the stored value.
    QVariant shownValue() const;
    // Stores what the control now holds, through the reverse transformer; nothing while the
    // control is being shown the stored value.
    void write(const QVariant& controlValue);
    void refresh();

    // A connection from the control that unbind() breaks.
    void addControlConnection(const QMetaObject::Connection& connection) { m_controlConnections.append(connection); }

    void unbind();
    void dispose() override { unbind(); }
    // Ends every binding of the list that is still there.
    static void unbindAll(const QList<QPointer<ConfigurationBinding>>& bindings);

private:
    QPointer<QWidget> m_control;
    QPointer<ConfigurationNode> m_node;
    QString m_key;
    Options m_options;
    Show m_show;
    QMetaObject::Connection m_observation;
    QList<QMetaObject::Connection> m_controlConnections;
    bool m_bound = true;
    // While the control takes the stored value: what it signals then is no user's doing.
    bool m_showing = false;
};

// A control enabled while every one of its conditions holds; each condition is one key of a
// node, read as a flag through the binding's options.
class EnabledBinding : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    explicit EnabledBinding(QWidget* control);
    ~EnabledBinding() override;

    static EnabledBinding* of(QWidget* control);

    void addCondition(ConfigurationNode* node, const QString& key, ConfigurationBinding::Options options = {});
    int conditionCount() const { return int(m_conditions.size()); }

    void unbind();
    void dispose() override { unbind(); }

private:
    void update();

    QPointer<QWidget> m_control;
    QList<QPointer<ConfigurationBinding>> m_conditions;
};
