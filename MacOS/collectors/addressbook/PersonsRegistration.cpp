#include "PersonsRegistration.h"

#include "PersonsBlacklistItem.h"

#include "Core/additions/PersonNameFormatter.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "platform/foundation/UserDefaults.h"

PersonsRegistration::PersonsRegistration(QString registerKey, QObject* parent)
    : QObject(parent)
    , m_registerKey(std::move(registerKey))
{
}

PersonsRegistration::~PersonsRegistration()
{
    stop();
}

void PersonsRegistration::start()
{
    if (m_started)
        return;
    m_started = true;
    m_layoutObservation = connect(ElementInfo::elementsConfiguration(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
        if (property != ElementInfo::defaultElementsKey)
            return;
        removePersonsConfigurationObserver();
        addPersonsConfigurationObserver();
    });
    addPersonsConfigurationObserver();
}

void PersonsRegistration::stop()
{
    if (!m_started)
        return;
    m_started = false;
    removePersonsConfigurationObserver();
    disconnect(m_layoutObservation);
}

void PersonsRegistration::addPersonsConfigurationObserver()
{
    m_createPersonItems = false;
    m_personsConfiguration.clear();
    const ElementInfo* persons = ElementInfo::elementInfoForElementClass(&PersonsElement::staticEntityClass());
    if (!persons || !persons->configuration())
        return;
    m_personsConfiguration = persons->configuration();
    m_observingRegisterKey = ElementInfo::isDefaultElement(persons);
    if (m_observingRegisterKey)
        readRegisterKey();
    m_personsObservation = connect(m_personsConfiguration.data(), &ConfigurationNode::valueChanged, this,
        [this](const QString& property) { personsConfigurationChanged(property); });
}

void PersonsRegistration::removePersonsConfigurationObserver()
{
    disconnect(m_personsObservation);
    m_observingRegisterKey = false;
}

void PersonsRegistration::personsConfigurationChanged(const QString& property)
{
    if (property == m_registerKey && m_observingRegisterKey)
        readRegisterKey();
    else if (property == PersonsBlacklistItem::blackListKey)
        m_contactNamesToIgnore.invalidate();
}

void PersonsRegistration::readRegisterKey()
{
    const QVariant value = m_personsConfiguration ? m_personsConfiguration->value(m_registerKey) : QVariant();
    m_createPersonItems = !value.isValid() || foundation::variantToBool(value);
}

PersonsElementItem* PersonsRegistration::personOnDay(Day& day, const QString& name)
{
    const QString formatted = PersonNameFormatter::formatPersonName(name);
    if (formatted.trimmed().isEmpty())
        return nullptr;
    if (m_personsConfiguration && m_contactNamesToIgnore.ignores(formatted, *m_personsConfiguration))
        return nullptr;
    return static_cast<PersonsElementItem*>(day.personsElement()->addRecordNamed(formatted, personItemIndex));
}
