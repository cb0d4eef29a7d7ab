#include "WaitingStatusItem.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QtTest>

// The agent starts before the panel's StatusNotifier watcher: its icon registers with the
// watcher as that comes.
class TrayAppearsStatusNotifierTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theIconRegistersWhenTheWatcherStartsLater()
    {
        WaitingStatusItem item;
        QVERIFY(item.waitsForTray());

        QProcess watcher;
        watcher.start(QStringLiteral(FAKE_STATUS_NOTIFIER_WATCHER), QStringList());
        QVERIFY(watcher.waitForStarted());
        QVERIFY(item.cameIntoTray());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += watcher.readAllStandardOutput()).contains("registered "), 30000);
        item.view.dispose();
        testsupport::endProcess(watcher);
    }
};

LORVENDALE_TEST_MAIN(TrayAppearsStatusNotifierTest)
#include "tst_trayappears_statusnotifier.moc"
