#pragma once

#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

// The base of the settings views whose controls are bound to keys of the kind's node: the
// bindings end with the view.
class BoundConfigurationViewController : public ElementConfigurationViewController {
    Q_OBJECT
public:
    using ElementConfigurationViewController::ElementConfigurationViewController;
    ~BoundConfigurationViewController() override;

    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override;
    void dispose() override;
    ConfigurationNode* configuration() const { return m_configuration; }

protected:
    void keep(ConfigurationBinding* binding) { m_bindings.append(binding); }
    bool isAwaked() const { return m_awaked; }
    void setAwaked() { m_awaked = true; }

private:
    QPointer<ConfigurationNode> m_configuration;
    QList<QPointer<ConfigurationBinding>> m_bindings;
    bool m_awaked = false;
    bool m_disposed = false;
};

// Whether the websites element lists host names instead of pages.
class WebsiteConfigurationViewController : public BoundConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WebsiteConfigurationViewController(QObject* parent = nullptr);
    QCheckBox* onlyShowHostnameButton() const { return m_onlyShowHostnameButton; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QCheckBox> m_onlyShowHostnameButton;
};

// How long a song must have played to be listed by the music element.
class MusicElementConfigurationViewController : public BoundConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MusicElementConfigurationViewController(QObject* parent = nullptr);
    ~MusicElementConfigurationViewController() override { dispose(); }
    // A number still being typed is stored.
    bool willClose() override;
    void dispose() override;
    QSpinBox* secondsTextField() const { return m_secondsTextField; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void storeSeconds();

    QPointer<QSpinBox> m_secondsTextField;
};

// Which e-mail addresses are the user's own: those of the own address-book card, or typed ones.
class MailElementConfigurationController : public BoundConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MailElementConfigurationController(QObject* parent = nullptr);
    ~MailElementConfigurationController() override { dispose(); }
    bool requiresConfiguration(ConfigurationNode*) const override { return false; }
    bool willClose() override;
    void dispose() override;

    void useAddressBook();
    void useCustomAddress();
    // Shows the card's addresses, or the notice that it has none.
    void updateAddressBookRecord();
    bool addressBookContainsEmailRecord() const { return m_addressBookContainsEmailRecord; }

    QRadioButton* useAddressBookButton() const { return m_useAddressBookButton; }
    QRadioButton* useCustomAddressButton() const { return m_useCustomAddress; }
    QLabel* addressBookAddress() const { return m_addressBookAddress; }
    QLineEdit* customAddressTextField() const { return m_customAddressTextField; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void showChoice();
    void storeCustomAddresses();
    void showCustomAddresses();

    bool m_addressBookContainsEmailRecord = false;
    QString m_thereIsNoAddressInAddressBookString;
    QPointer<QRadioButton> m_useAddressBookButton;
    QPointer<QLabel> m_addressBookAddress;
    QPointer<QRadioButton> m_useCustomAddress;
    QPointer<QLineEdit> m_customAddressTextField;
};
