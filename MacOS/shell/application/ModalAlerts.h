#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;
class QObject;

// Application-modal alerts of the programs: a message, an informative text and one or two
// buttons. None waits in an event loop of its own: the call returns at once and the answer comes
// later. An alert still open when the program ends is never answered. Tests answer them in place
// of the user.
class ModalAlerts {
public:
    struct Alert {
        QString message;
        QString informativeText;
        QString defaultButton;
        // None: the alert has the default button alone.
        QString alternateButton;
    };
    // True for the default button.
    using Answer = std::function<void(bool defaultButton)>;

    virtual ~ModalAlerts() = default;
    // The answer runs on a turn of the event loop of its own, and only while `context` lives.
    virtual void show(const Alert& alert, QObject* context, Answer answered) = 0;
};

// Alerts in message boxes.
class MessageBoxModalAlerts : public ModalAlerts {
public:
    MessageBoxModalAlerts() = default;
    MessageBoxModalAlerts(const MessageBoxModalAlerts&) = delete;
    MessageBoxModalAlerts& operator=(const MessageBoxModalAlerts&) = delete;
    ~MessageBoxModalAlerts() override;

    void show(const Alert& alert, QObject* context, Answer answered) override;

private:
    // Those still open when the alerts go are closed unanswered.
    QList<QPointer<QMessageBox>> m_open;
};
