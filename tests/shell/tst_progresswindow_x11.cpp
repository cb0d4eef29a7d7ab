#include "support/TestEnvironment.h"
#include "support/WindowManager.h"

#include "MacOS/shell/progress/ProgressWindowController.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/Sheet.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QtTest>
#include <QWindow>

// The program's small windows on a real X server with a window manager: what the user sees of the
// progress window while the main thread is busy, and the frames the window manager gives them.
class ProgressWindowX11Test : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::WindowManager> m_windowManager;

    // What the window manager lets the user do with the window.
    static QString allowedActions(const QWidget* window)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        if (!xprop.waitForFinished(10000))
            return {};
        return QString::fromLocal8Bit(xprop.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!testsupport::WindowManager::isInstalled())
            QSKIP("openbox is not installed");
        m_windowManager = std::make_unique<testsupport::WindowManager>();
        QVERIFY(m_windowManager->isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::WindowManager::answers(), 30000);
    }

    void cleanupTestCase() { m_windowManager.reset(); }

    // Work that holds the main thread waits until the window is on screen with its text, so the
    // window is not an empty black frame while the work runs.
    void busyWorkWaitsForTheWindowToShowItsText()
    {
        ProgressWindowController controller;
        controller.setTitle(QStringLiteral("Opening the diary…"));
        controller.setProgress(0.5f);
        controller.showWindow();
        QWindow* handle = controller.window()->windowHandle();
        QVERIFY(handle);
        QVERIFY(!handle->isExposed());

        bool worked = false;
        QImage seen;
        controller.performWhenShown([&] {
            worked = true;
            // As the user sees it while the work holds the main thread.
            QVERIFY(handle->isExposed());
            const QRect frame(controller.window()->mapToGlobal(QPoint(0, 0)), controller.window()->size());
            seen = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            QThread::msleep(300);
        });
        QVERIFY(!worked);
        QTRY_VERIFY_WITH_TIMEOUT(worked, 10000);
        QVERIFY(!seen.isNull());
        if (!qEnvironmentVariableIsEmpty("LORVENDALE_TEST_PICTURES"))
            seen.save(qEnvironmentVariable("LORVENDALE_TEST_PICTURES") + QStringLiteral("/progress-window-x11.png"));

        // Not black: the window's light ground, with the dark pixels of its text on the label.
        int light = 0;
        int dark = 0;
        const QRect label = controller.label()->geometry();
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const int lightness = seen.pixelColor(x, y).lightness();
                light += lightness > 180;
                dark += lightness < 100;
            }
        }
        QVERIFY2(light > label.width() * label.height() / 2, qPrintable(QString::number(light)));
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));

        // Shown already: the work runs at once.
        bool again = false;
        controller.performWhenShown([&again] { again = true; });
        QVERIFY(again);
        controller.close();
    }

    // Windows whose size the program sets (the progress window, sheets and alerts) offer the
    // window manager no resizing, so it draws no resize handle along their bottom edge; the
    // program still sizes them, and a window the user may size keeps its handle.
    void windowsSizedByTheProgramHaveNoResizeHandle()
    {
        ProgressWindowController progress;
        progress.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(progress.window()));
        QTRY_VERIFY_WITH_TIMEOUT(allowedActions(progress.window()).contains(QLatin1String("_NET_WM_ACTION_MOVE")), 10000);
        QVERIFY2(!allowedActions(progress.window()).contains(QLatin1String("_NET_WM_ACTION_RESIZE")), qPrintable(allowedActions(progress.window())));
        progress.close();

        appkit::Window sizable;
        sizable.resize(300, 200);
        sizable.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sizable));
        QTRY_VERIFY_WITH_TIMEOUT(allowedActions(&sizable).contains(QLatin1String("_NET_WM_ACTION_RESIZE")), 10000);

        // A sheet on it: no resizing, yet it grows with its view.
        AlertSheet* alert = AlertSheet::beginSheetWithMessage(QStringLiteral("A message long enough to wrap onto a second line of the alert, and then some more."), &sizable);
        QVERIFY(alert);
        appkit::Window* sheet = appkit::attachedSheet(&sizable);
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QTRY_VERIFY_WITH_TIMEOUT(allowedActions(sheet).contains(QLatin1String("_NET_WM_ACTION_MOVE")), 10000);
        QVERIFY2(!allowedActions(sheet).contains(QLatin1String("_NET_WM_ACTION_RESIZE")), qPrintable(allowedActions(sheet)));
        const QSize before = sheet->size();
        appkit::setFrameSize(sheet, before + QSize(0, 30));
        QTRY_COMPARE(sheet->size(), before + QSize(0, 30));
        sizable.close();
    }

    // A window that is not shown holds nothing up.
    void hiddenWindowsWaitForNothing()
    {
        ProgressWindowController controller;
        bool worked = false;
        controller.performWhenShown([&worked] { worked = true; });
        QVERIFY(worked);
    }
};

LORVENDALE_TEST_MAIN(ProgressWindowX11Test)
#include "tst_progresswindow_x11.moc"
