#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>

#include <memory>

namespace sys {

class XEmbedTraySelection;

// Whether the desktop has a tray for programs' icons, and when one comes: a StatusNotifier
// host on the session bus (the watcher service, once a host has registered with it), or an
// XEmbed tray on the X display (the owner of the screen's _NET_SYSTEM_TRAY_S<n> selection,
// announced by a MANAGER message on the root window). A panel that starts later in the session
// is noticed as it comes, without polling. Main thread.
class TrayHostWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString statusNotifierWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString statusNotifierWatcherPath = QStringLiteral("/StatusNotifierWatcher");
    static inline const QString statusNotifierWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

    // The XEmbed tray is looked for only on an X display: the default one when the name is
    // empty; none when watchXEmbed is false (a desktop without X).
    TrayHostWatcher(const QDBusConnection& bus, bool watchXEmbed, const QByteArray& displayName = {}, QObject* parent = nullptr);
    ~TrayHostWatcher() override;

    // What is known now; the bus answers a moment after the start.
    bool hasStatusNotifierHost() const { return m_statusNotifierHost; }
    bool hasXEmbedTray() const;
    bool hasTray() const { return hasStatusNotifierHost() || hasXEmbedTray(); }
    // Whether the bus has answered the first question.
    bool hasAnswered() const { return m_answered; }

Q_SIGNALS:
    // A tray is there: at the first answer when one already was, and whenever one comes.
    void trayAvailable();
    // The first answers found no tray.
    void noTrayYet();

private Q_SLOTS:
    // The watcher's announcement that a host registered.
    void askStatusNotifierWatcher();

private:
    void statusNotifierAnswer(bool hostRegistered);

    QDBusConnection m_bus;
    std::unique_ptr<XEmbedTraySelection> m_xembed;
    bool m_statusNotifierHost = false;
    bool m_answered = false;
};

} // namespace sys
