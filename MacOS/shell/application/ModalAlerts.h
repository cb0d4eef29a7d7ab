#pragma once

#include <QString>

// Application-modal alerts of the delegate: a message, an informative text and one or two
// buttons. Tests answer them in place of the user.
class ModalAlerts {
public:
    struct Alert {
        QString message;
        QString informativeText;
        QString defaultButton;
        // None: the alert has the default button alone.
        QString alternateButton;
    };

    virtual ~ModalAlerts() = default;
    // Returns when the user answered; true for the default button.
    virtual bool runModal(const Alert& alert) = 0;
};

// Alerts in message boxes.
class MessageBoxModalAlerts : public ModalAlerts {
public:
    bool runModal(const Alert& alert) override;
};
