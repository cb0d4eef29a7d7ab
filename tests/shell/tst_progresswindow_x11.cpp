#include "support/TestEnvironment.h"
#include "support/WindowManager.h"

#include "MacOS/shell/progress/ProgressWindowController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QtTest>
#include <QWindow>

// The progress window on a real X server with a window manager: what the user sees of it while
// the main thread is busy.
class ProgressWindowX11Test : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::WindowManager> m_windowManager;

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
