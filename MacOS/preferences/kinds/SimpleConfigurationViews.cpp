#include "SimpleConfigurationViews.h"

#include "KindViewBuilding.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/elementsettings/MailConfigurationNode.h"
#include "Core/elementsettings/MusicConfiguration.h"
#include "Core/elementsettings/WebsiteConfigurationNode.h"
#include "MacOS/collectors/addressbook/MailAddressBookHelper.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int viewWidth = 440;
constexpr int contentWidth = viewWidth - 2 * kindview::margin;

QWidget* newView(const QString& name)
{
    auto* view = new QWidget;
    view->setObjectName(name);
    return view;
}

void fitHeight(QWidget* view, const QWidget* lowest)
{
    view->resize(viewWidth, lowest->geometry().bottom() + 1 + kindview::margin);
}

} // namespace

// Bound views ------------------------------------------------------------------------------------

BoundConfigurationViewController::~BoundConfigurationViewController()
{
    dispose();
}

bool BoundConfigurationViewController::initWithConfiguration(ConfigurationNode* configuration, Diary*)
{
    if (!configuration)
        return false;
    m_configuration = configuration;
    return true;
}

void BoundConfigurationViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    ConfigurationBinding::unbindAll(m_bindings);
    ElementConfigurationViewController::dispose();
}

// Websites ---------------------------------------------------------------------------------------

WebsiteConfigurationViewController::WebsiteConfigurationViewController(QObject* parent)
    : BoundConfigurationViewController(parent)
{
    setNibName(QStringLiteral("WebsiteConfigurationView"));
}

QWidget* WebsiteConfigurationViewController::loadView()
{
    QWidget* view = newView(nibName());
    m_onlyShowHostnameButton = new QCheckBox(kindview::text(this, "OnlyShowHostNames"), view);
    m_onlyShowHostnameButton->setGeometry(kindview::margin, kindview::margin, contentWidth, kindview::controlHeight);
    auto* description = kindview::explanation(view, kindview::margin + 20, kindview::margin + kindview::controlHeight + 4, contentWidth - 20,
                                              kindview::text(this, "Description"));
    fitHeight(view, description);
    return view;
}

void WebsiteConfigurationViewController::viewDidLoad()
{
    setAwaked();
    keep(ConfigurationBinding::bindChecked(m_onlyShowHostnameButton, configuration(), WebsiteConfigurationNode::onlyShowHostNamesKey, {nullptr, true}));
}

// Music ------------------------------------------------------------------------------------------

MusicElementConfigurationViewController::MusicElementConfigurationViewController(QObject* parent)
    : BoundConfigurationViewController(parent)
{
    setNibName(QStringLiteral("MusicElementConfigurationView"));
}

QWidget* MusicElementConfigurationViewController::loadView()
{
    QWidget* view = newView(nibName());
    auto* description = kindview::explanation(view, kindview::margin, kindview::margin, contentWidth, kindview::text(this, "Description"));
    const int top = description->geometry().bottom() + 1 + 10;
    auto* label = new QLabel(kindview::text(this, "SecondsLabel"), view);
    label->setGeometry(kindview::margin, top, label->sizeHint().width(), kindview::controlHeight);
    m_secondsTextField = new QSpinBox(view);
    m_secondsTextField->setRange(0, 24 * 60 * 60);
    m_secondsTextField->setSuffix(kindview::text(this, "SecondsSuffix"));
    m_secondsTextField->setGeometry(label->geometry().right() + 1 + kindview::gap, top - 2, 110, kindview::controlHeight + 4);
    fitHeight(view, m_secondsTextField);
    return view;
}

void MusicElementConfigurationViewController::viewDidLoad()
{
    setAwaked();
    QSpinBox* field = m_secondsTextField;
    auto* binding = new ConfigurationBinding(field, configuration(), MusicConfiguration::minimumSecondsKey,
                                             {nullptr, QVariant::fromValue(MusicConfiguration::defaultMinimumSeconds)},
                                             [field](const QVariant& value) { field->setValue(int(std::clamp<qint64>(value.toLongLong(), 0, field->maximum()))); });
    binding->addControlConnection(connect(field, &QSpinBox::editingFinished, this, &MusicElementConfigurationViewController::storeSeconds));
    keep(binding);
}

void MusicElementConfigurationViewController::storeSeconds()
{
    if (!m_secondsTextField || !configuration())
        return;
    m_secondsTextField->interpretText();
    if (auto* music = qobject_cast<MusicConfiguration*>(configuration()))
        music->setMinimumSeconds(quint64(m_secondsTextField->value()));
    else
        configuration()->setValue(qint64(m_secondsTextField->value()), MusicConfiguration::minimumSecondsKey);
}

bool MusicElementConfigurationViewController::willClose()
{
    storeSeconds();
    return true;
}

void MusicElementConfigurationViewController::dispose()
{
    if (isAwaked())
        storeSeconds();
    BoundConfigurationViewController::dispose();
}

// Mail -------------------------------------------------------------------------------------------

MailElementConfigurationController::MailElementConfigurationController(QObject* parent)
    : BoundConfigurationViewController(parent)
{
    setNibName(QStringLiteral("MailElementConfigurationView"));
}

QWidget* MailElementConfigurationController::loadView()
{
    QWidget* view = newView(nibName());
    auto* description = kindview::explanation(view, kindview::margin, kindview::margin, contentWidth, kindview::text(this, "Description"));
    int top = description->geometry().bottom() + 1 + 12;
    m_useAddressBookButton = new QRadioButton(kindview::text(this, "UseAddressBook"), view);
    m_useAddressBookButton->setGeometry(kindview::margin, top, contentWidth, kindview::controlHeight);
    top += kindview::controlHeight + 2;
    m_addressBookAddress = new QLabel(kindview::text(this, "NoAddressInAddressBook"), view);
    m_addressBookAddress->setGeometry(kindview::margin + 22, top, contentWidth - 22, kindview::controlHeight);
    m_addressBookAddress->setEnabled(false);
    top += kindview::controlHeight + 10;
    m_useCustomAddress = new QRadioButton(kindview::text(this, "UseCustomAddresses"), view);
    m_useCustomAddress->setGeometry(kindview::margin, top, contentWidth, kindview::controlHeight);
    top += kindview::controlHeight + 2;
    m_customAddressTextField = new QLineEdit(view);
    m_customAddressTextField->setPlaceholderText(kindview::text(this, "CustomAddressesPlaceholder"));
    m_customAddressTextField->setGeometry(kindview::margin + 22, top, contentWidth - 22, kindview::controlHeight + 2);
    // Each radio button is on its own: the stored choice turns the other off.
    auto* group = new QButtonGroup(view);
    group->setExclusive(false);
    group->addButton(m_useAddressBookButton);
    group->addButton(m_useCustomAddress);
    fitHeight(view, m_customAddressTextField);
    return view;
}

void MailElementConfigurationController::viewDidLoad()
{
    setAwaked();
    m_thereIsNoAddressInAddressBookString = m_addressBookAddress->text();
    MailAddressBookHelper::sharedInstance()->addObserver(this, [this] { updateAddressBookRecord(); });
    updateAddressBookRecord();
    connect(m_useAddressBookButton, &QRadioButton::clicked, this, &MailElementConfigurationController::useAddressBook);
    connect(m_useCustomAddress, &QRadioButton::clicked, this, &MailElementConfigurationController::useCustomAddress);
    connect(m_customAddressTextField, &QLineEdit::editingFinished, this, &MailElementConfigurationController::storeCustomAddresses);
    connect(configuration(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
        if (property == MailConfigurationNode::useCustomAddressesKey)
            showChoice();
        else if (property == MailConfigurationNode::customAddressesKey)
            showCustomAddresses();
    });
    showCustomAddresses();
    showChoice();
    (configuration()->value(MailConfigurationNode::useCustomAddressesKey).toBool() ? static_cast<QWidget*>(m_customAddressTextField)
                                                                                   : m_useAddressBookButton)
        ->setFocus();
}

void MailElementConfigurationController::updateAddressBookRecord()
{
    const QStringList addresses = MailAddressBookHelper::sharedInstance()->ownEmailAddresses();
    m_addressBookContainsEmailRecord = !addresses.isEmpty();
    if (m_addressBookAddress)
        m_addressBookAddress->setText(m_addressBookContainsEmailRecord ? addresses.join(QStringLiteral(", ")) : m_thereIsNoAddressInAddressBookString);
}

void MailElementConfigurationController::showChoice()
{
    const bool custom = configuration()->value(MailConfigurationNode::useCustomAddressesKey).toBool();
    m_useCustomAddress->setChecked(custom);
    m_useAddressBookButton->setChecked(!custom);
}

void MailElementConfigurationController::showCustomAddresses()
{
    QStringList addresses;
    for (const QVariant& address : configuration()->value(MailConfigurationNode::customAddressesKey).toList())
        addresses.append(address.toString());
    if (m_customAddressTextField)
        m_customAddressTextField->setText(addresses.join(QStringLiteral(", ")));
}

void MailElementConfigurationController::storeCustomAddresses()
{
    if (!m_customAddressTextField || !configuration())
        return;
    const QStringList addresses = MailConfigurationNode::addressesInText(m_customAddressTextField->text());
    configuration()->setValue(QVariantList(addresses.cbegin(), addresses.cend()), MailConfigurationNode::customAddressesKey);
    showCustomAddresses();
}

void MailElementConfigurationController::useAddressBook()
{
    configuration()->setValue(false, MailConfigurationNode::useCustomAddressesKey);
    showChoice();
}

void MailElementConfigurationController::useCustomAddress()
{
    configuration()->setValue(true, MailConfigurationNode::useCustomAddressesKey);
    showChoice();
    m_customAddressTextField->setFocus();
}

bool MailElementConfigurationController::willClose()
{
    storeCustomAddresses();
    return true;
}

void MailElementConfigurationController::dispose()
{
    if (isAwaked()) {
        storeCustomAddresses();
        MailAddressBookHelper::sharedInstance()->removeObserver(this);
    }
    BoundConfigurationViewController::dispose();
}
