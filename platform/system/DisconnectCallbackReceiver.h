#pragma once

#include "AgentService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

namespace sys {

// The main program's call-back object, served at "/DaemonController": the agent tells it here
// that it let go of the store. Only the agent that was asked is heard; calls from any other
// bus name are refused and logged.
class DisconnectCallbackReceiver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", LORVENDALE_DISCONNECT_CALLBACK_INTERFACE)
public:
    explicit DisconnectCallbackReceiver(const QDBusConnection& connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~DisconnectCallbackReceiver() override;

    bool isRegistered() const { return m_registered; }
    // The name the agent calls back: this connection's unique name.
    QString callbackBusName() const;
    // The unique bus name of the agent whose confirmation is awaited; empty hears nobody.
    void expectCallFrom(const QString& agentBusName) { m_expectedSender = agentBusName; }
    const QString& expectedSender() const { return m_expectedSender; }

Q_SIGNALS:
    // The agent that was asked confirmed.
    void confirmed();

public Q_SLOTS:
    // The call-back the agent sends over the bus.
    Q_SCRIPTABLE Q_NOREPLY void disconnectedFromDatabase();

private:
    QDBusConnection m_connection;
    QString m_expectedSender;
    bool m_registered = false;
};

} // namespace sys
