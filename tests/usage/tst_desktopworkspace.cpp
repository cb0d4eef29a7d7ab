#include "support/TestEnvironment.h"
#include "support/WindowManager.h"

#include "platform/system/ApplicationWorkspace.h"

#include <QSignalSpy>
#include <QtTest>
#include <QWidget>

// The programs and the front window of a private X server with a window manager.
class DesktopWorkspaceTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<sys::ApplicationWorkspace> m_workspace;

    bool runs(qint64 pid) const
    {
        const QList<sys::RunningApplication> running = m_workspace->launchedApplications();
        return std::any_of(running.cbegin(), running.cend(), [pid](const sys::RunningApplication& each) { return each.processId == pid; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!testsupport::WindowManager::isInstalled())
            QSKIP("openbox is not installed");
        m_windowManager = std::make_unique<testsupport::WindowManager>();
        QVERIFY(m_windowManager->isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::WindowManager::answers(), 30000);
        m_workspace = sys::openDesktopWorkspace();
        QVERIFY(m_workspace->knowsActiveApplication());
    }

    void cleanupTestCase()
    {
        m_workspace.reset();
        m_windowManager.reset();
    }

    void programsWithWindowsRunAndTheActiveOneIsInFront()
    {
        QSignalSpy changed(m_workspace.get(), &sys::ApplicationWorkspace::applicationsChanged);
        QWidget window;
        window.setWindowTitle(QStringLiteral("workspace test"));
        window.resize(200, 100);
        window.show();
        // The window manager lists the window once it manages it.
        QTRY_VERIFY_WITH_TIMEOUT(runs(QCoreApplication::applicationPid()), 30000);
        QTRY_VERIFY(!changed.isEmpty());

        const QList<sys::RunningApplication> running = m_workspace->launchedApplications();
        const auto own = std::find_if(running.cbegin(), running.cend(),
                                      [](const sys::RunningApplication& each) { return each.processId == QCoreApplication::applicationPid(); });
        QCOMPARE(own->path, QCoreApplication::applicationFilePath());
        QVERIFY(!own->bundleIdentifier.isEmpty());
        QVERIFY(!own->name.isEmpty());

        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_workspace->activeApplication() && m_workspace->activeApplication()->processId == QCoreApplication::applicationPid(),
                                 30000);

        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!runs(QCoreApplication::applicationPid()), 30000);
    }
};

LORVENDALE_TEST_MAIN(DesktopWorkspaceTest)
#include "tst_desktopworkspace.moc"
