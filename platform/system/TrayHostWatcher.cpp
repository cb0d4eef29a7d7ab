#include "TrayHostWatcher.h"

#include "platform/foundation/PlatformLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <X11/Xlib.h>

namespace sys {

// The screen's tray selection on a connection of its own, which hears the MANAGER messages a
// tray sends to the root window when it takes the selection.
class XEmbedTraySelection : public QObject {
    Q_OBJECT
public:
    explicit XEmbedTraySelection(Display* display)
        : m_display(display)
        , m_selection(XInternAtom(display, QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display))).constData(), False))
        , m_manager(XInternAtom(display, "MANAGER", False))
        , m_notifier(ConnectionNumber(display), QSocketNotifier::Read)
    {
        XSelectInput(m_display.get(), DefaultRootWindow(m_display.get()), StructureNotifyMask);
        XFlush(m_display.get());
        connect(&m_notifier, &QSocketNotifier::activated, this, &XEmbedTraySelection::readEvents);
    }

    bool isOwned() const
    {
        const bool owned = XGetSelectionOwner(m_display.get(), m_selection) != None;
        // The round trip may have read events that the socket no longer shows.
        if (XEventsQueued(m_display.get(), QueuedAlready) > 0)
            QMetaObject::invokeMethod(const_cast<XEmbedTraySelection*>(this), &XEmbedTraySelection::readEvents, Qt::QueuedConnection);
        return owned;
    }

Q_SIGNALS:
    void trayAppeared();

private:
    void readEvents()
    {
        bool appeared = false;
        while (XPending(m_display.get())) {
            XEvent event;
            XNextEvent(m_display.get(), &event);
            if (event.type == ClientMessage && event.xclient.message_type == m_manager && Atom(event.xclient.data.l[1]) == m_selection)
                appeared = true;
        }
        if (appeared)
            Q_EMIT trayAppeared();
    }

    struct DisplayCloser {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };

    std::unique_ptr<Display, DisplayCloser> m_display;
    Atom m_selection;
    Atom m_manager;
    // Goes before the connection it reads.
    QSocketNotifier m_notifier;
};

TrayHostWatcher::TrayHostWatcher(const QDBusConnection& bus, bool watchXEmbed, const QByteArray& displayName, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (watchXEmbed) {
        if (Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData())) {
            m_xembed = std::make_unique<XEmbedTraySelection>(display);
            connect(m_xembed.get(), &XEmbedTraySelection::trayAppeared, this, &TrayHostWatcher::trayAvailable);
        } else {
            qCInfo(foundation::lcPlatform, "no X display: only a StatusNotifier tray is looked for");
        }
    }
    if (!m_bus.isConnected()) {
        m_answered = true;
        QMetaObject::invokeMethod(this, [this] {
            if (hasTray())
                Q_EMIT trayAvailable();
            else
                Q_EMIT noTrayYet();
        }, Qt::QueuedConnection);
        return;
    }
    auto* service = new QDBusServiceWatcher(statusNotifierWatcherService, m_bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(service, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatcher::askStatusNotifierWatcher);
    connect(service, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_statusNotifierHost = false; });
    m_bus.connect(statusNotifierWatcherService, statusNotifierWatcherPath, statusNotifierWatcherInterface, QStringLiteral("StatusNotifierHostRegistered"),
        this, SLOT(askStatusNotifierWatcher()));
    askStatusNotifierWatcher();
}

TrayHostWatcher::~TrayHostWatcher() = default;

bool TrayHostWatcher::hasXEmbedTray() const
{
    return m_xembed && m_xembed->isOwned();
}

void TrayHostWatcher::askStatusNotifierWatcher()
{
    QDBusMessage question = QDBusMessage::createMethodCall(statusNotifierWatcherService, statusNotifierWatcherPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << statusNotifierWatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(question), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // No watcher answers with an error: no host.
        statusNotifierAnswer(!reply.isError() && reply.value().variant().toBool());
    });
}

void TrayHostWatcher::statusNotifierAnswer(bool hostRegistered)
{
    const bool first = !m_answered;
    m_answered = true;
    const bool came = hostRegistered && !m_statusNotifierHost;
    m_statusNotifierHost = hostRegistered;
    if (came || (first && hasXEmbedTray()))
        Q_EMIT trayAvailable();
    else if (first && !hasTray())
        Q_EMIT noTrayYet();
}

} // namespace sys

#include "TrayHostWatcher.moc"
