#pragma once

#include "TypedElementConfigurationNode.h"

// The settings of the mail element: whether the user's own addresses are given by hand, and
// which. Changes of the stored keys are announced under the property names too.
class MailConfigurationNode : public TypedElementConfigurationNode {
    Q_OBJECT
    Q_PROPERTY(bool useCustomAddresses READ useCustomAddresses WRITE setUseCustomAddresses)
    Q_PROPERTY(QStringList customAddresses READ customAddresses WRITE setCustomAddresses)
public:
    static inline const QString useCustomAddressesKey = QStringLiteral("UseCustomEmailAddressesKeyName");
    static inline const QString customAddressesKey = QStringLiteral("CustomEmailAddressesKeyName");
    // The single text of addresses that older versions kept.
    static inline const QString olderAddressKey = QStringLiteral("address");

    // Converts the older setting when it is still there.
    Q_INVOKABLE explicit MailConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    bool useCustomAddresses() const;
    void setUseCustomAddresses(bool use);
    QStringList customAddresses() const;
    void setCustomAddresses(const QStringList& addresses);

    // Moves the older text of addresses into the list: the pieces between blanks, commas and
    // semicolons that contain "@", in their order.
    void awake();

    // The pieces between blanks, commas and semicolons that contain "@", in their order.
    static QStringList addressesInText(const QString& text);
};
