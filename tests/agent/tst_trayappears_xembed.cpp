#include "WaitingStatusItem.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <X11/Xlib.h>

namespace {

// A panel's XEmbed tray that starts on the test's X server: it takes the screen's tray
// selection, says so on the root window, and notes the icons that ask to dock.
class XEmbedTray {
public:
    XEmbedTray()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_selection = XInternAtom(m_display, QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(m_display))).constData(), False);
        m_opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    }
    ~XEmbedTray()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    void start()
    {
        XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = DefaultRootWindow(m_display);
        manager.xclient.message_type = XInternAtom(m_display, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = long(m_selection);
        manager.xclient.data.l[2] = long(m_window);
        XSendEvent(m_display, DefaultRootWindow(m_display), False, StructureNotifyMask, &manager);
        XFlush(m_display);
    }

    // Reads what came; true once an icon has asked to dock.
    bool hasDockRequest()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == m_opcode && event.xclient.data.l[1] == 0)
                m_docked = true;
        }
        return m_docked;
    }

private:
    Display* m_display;
    Atom m_selection = None;
    Atom m_opcode = None;
    Window m_window = None;
    bool m_docked = false;
};

} // namespace

// The agent starts before the panel's XEmbed tray: its icon docks as the tray comes.
class TrayAppearsXEmbedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theIconDocksWhenTheTrayStartsLater()
    {
        XEmbedTray tray;
        QVERIFY2(tray.isOpen(), "needs an X display: run under xvfb-run");
        WaitingStatusItem item;
        QVERIFY(item.waitsForTray());

        tray.start();
        QVERIFY(item.cameIntoTray());
        QTRY_VERIFY_WITH_TIMEOUT(tray.hasDockRequest(), 30000);
        item.view.dispose();
    }
};

LORVENDALE_TEST_MAIN(TrayAppearsXEmbedTest)
#include "tst_trayappears_xembed.moc"
