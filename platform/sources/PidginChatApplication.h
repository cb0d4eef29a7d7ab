#pragma once

#include "ChatApplications.h"

#include <QDBusConnection>
#include <QObject>
#include <QThread>

#include <memory>

namespace sources {

// Pidgin's open conversations with one person, asked over its bus interface on a thread of
// its own, so that a slow Pidgin never holds the caller: the lists are those of the last answer.
// A conversation counts as opened when it was first seen; that moment is kept across restarts
// of ours for as long as the same Pidgin runs, so that a conversation keeps its identity.
class PidginChatApplication : public QObject, public OpenChatApplication {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("im.pidgin.purple.PurpleService");
    static inline const QString objectPath = QStringLiteral("/im/pidgin/purple/PurpleObject");
    static inline const QString interfaceName = QStringLiteral("im.pidgin.purple.PurpleInterface");
    // Where the moments conversations were first seen are kept.
    static inline const QString stateKey = QStringLiteral("PidginConversations");

    explicit PidginChatApplication(ChatApplications::Clock clock, QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PidginChatApplication() override;

    bool isRunning() const override { return m_running; }
    QList<OpenChat> chats() override { return m_chats; }
    void refresh() override;
    // A question is on its way.
    bool isAsking() const { return m_asking; }

Q_SIGNALS:
    // A question ended: Pidgin answered, was found not running, or could not be asked (then what
    // was known stays).
    void refreshed();

private:
    struct Conversation {
        int id = 0;
        QString name;
        QString title;
        QString alias;
    };
    struct Answer {
        // Nothing when Pidgin could not be asked.
        std::optional<bool> running;
        QString owner;
        QList<Conversation> conversations;
        QString failure;
    };

    static Answer ask(QDBusConnection bus);
    void answered(const Answer& answer);

    ChatApplications::Clock m_clock;
    QDBusConnection m_bus;
    bool m_running = false;
    QList<OpenChat> m_chats;
    bool m_asking = false;
    // The thread that asks, and the object there that works for it.
    QThread m_thread;
    QObject* m_asker = nullptr;
};

} // namespace sources
