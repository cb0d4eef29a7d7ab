#include "ConfigurationBinding.h"

#include "Core/configuration/ConfigurationNode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

ConfigurationBinding::ConfigurationBinding(QWidget* control, ConfigurationNode* node, QString key, Options options, Show show)
    : QObject(control)
    , m_control(control)
    , m_node(node)
    , m_key(std::move(key))
    , m_options(std::move(options))
    , m_show(std::move(show))
{
    if (m_node) {
        m_observation = connect(m_node, &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == m_key)
                refresh();
        });
    }
    refresh();
}

ConfigurationBinding::~ConfigurationBinding()
{
    unbind();
}

ConfigurationBinding* ConfigurationBinding::bindChecked(QAbstractButton* button, ConfigurationNode* node, const QString& key, Options options)
{
    auto* binding = new ConfigurationBinding(button, node, key, std::move(options), [button](const QVariant& value) {
        button->setChecked(value.toBool());
    });
    // Clicks only: a radio button turned off by its neighbour writes nothing.
    binding->addControlConnection(connect(button, &QAbstractButton::clicked, binding, [binding](bool checked) { binding->write(checked); }));
    return binding;
}

ConfigurationBinding* ConfigurationBinding::bindSelectedTag(QComboBox* popUp, ConfigurationNode* node, const QString& key, Options options)
{
    auto* binding = new ConfigurationBinding(popUp, node, key, std::move(options), [popUp](const QVariant& value) {
        popUp->setCurrentIndex(popUp->findData(value));
    });
    binding->addControlConnection(connect(popUp, &QComboBox::activated, binding, [binding, popUp](int index) {
        binding->write(popUp->itemData(index));
    }));
    return binding;
}

QVariant ConfigurationBinding::shownValue() const
{
    if (!m_node)
        return m_options.nullPlaceholder;
    QVariant value = m_node->value(m_key);
    if (m_options.transformer)
        value = m_options.transformer->transformedValue(value);
    return value.isValid() ? value : m_options.nullPlaceholder;
}

void ConfigurationBinding::write(const QVariant& controlValue)
{
    if (!m_bound || !m_node || m_showing)
        return;
    QVariant value = controlValue;
    if (m_options.transformer) {
        if (!m_options.transformer->allowsReverseTransformation())
            return;
        value = m_options.transformer->reverseTransformedValue(controlValue);
    }
    m_node->setValue(value, m_key);
    // The control may hold what the store does not take as it stands.
    refresh();
}

void ConfigurationBinding::unbindAll(const QList<QPointer<ConfigurationBinding>>& bindings)
{
    for (const QPointer<ConfigurationBinding>& binding : bindings) {
        if (binding)
            binding->unbind();
    }
}

void ConfigurationBinding::refresh()
{
    if (!m_bound || !m_control || !m_show || m_showing)
        return;
    m_showing = true;
    m_show(shownValue());
    m_showing = false;
}

void ConfigurationBinding::unbind()
{
    if (!m_bound)
        return;
    m_bound = false;
    disconnect(m_observation);
    for (const QMetaObject::Connection& connection : std::as_const(m_controlConnections))
        disconnect(connection);
    m_controlConnections.clear();
}

EnabledBinding::EnabledBinding(QWidget* control)
    : QObject(control)
    , m_control(control)
{
}

EnabledBinding::~EnabledBinding()
{
    unbind();
}

EnabledBinding* EnabledBinding::of(QWidget* control)
{
    if (auto* existing = control->findChild<EnabledBinding*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new EnabledBinding(control);
}

void EnabledBinding::addCondition(ConfigurationNode* node, const QString& key, ConfigurationBinding::Options options)
{
    if (!m_control)
        return;
    m_conditions.append(new ConfigurationBinding(m_control, node, key, std::move(options), [this](const QVariant&) { update(); }));
    update();
}

void EnabledBinding::update()
{
    if (!m_control)
        return;
    const bool enabled = std::all_of(m_conditions.cbegin(), m_conditions.cend(), [](const QPointer<ConfigurationBinding>& condition) {
        return !condition || !condition->isBound() || condition->shownValue().toBool();
    });
    m_control->setEnabled(enabled);
}

void EnabledBinding::unbind()
{
    for (const QPointer<ConfigurationBinding>& condition : std::as_const(m_conditions)) {
        if (condition)
            condition->unbind();
    }
    m_conditions.clear();
}
