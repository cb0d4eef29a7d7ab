#include "support/TestEnvironment.h"

#include "platform/system/DirectoryWatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

struct Recorder : sys::DirectoryWatchDelegate {
    QStringList paths;
    void directoryWatch(sys::DirectoryWatch&, const QString& path) override { paths << path; }
};

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class DirectoryWatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesAreGatheredAndReportedOnce()
    {
        QTemporaryDir folder;
        Recorder recorder;
        sys::DirectoryWatch watch(folder.path(), &recorder);
        watch.setLatency(200ms);
        QVERIFY(watch.start());
        touch(folder.filePath(QStringLiteral("a.png")));
        touch(folder.filePath(QStringLiteral("b.png")));
        QTRY_COMPARE(recorder.paths.size(), 1);
        QCOMPARE(recorder.paths.first(), folder.path());
        QTest::qWait(400);
        QCOMPARE(recorder.paths.size(), 1);
    }

    void changesBelowAndOfTheFolderItselfAreSeen()
    {
        QTemporaryDir parent;
        const QString watched = parent.filePath(QStringLiteral("watched"));
        QVERIFY(QDir().mkpath(watched + QStringLiteral("/inner")));
        Recorder recorder;
        sys::DirectoryWatch watch(watched, &recorder);
        watch.setLatency(100ms);
        QVERIFY(watch.start());

        touch(watched + QStringLiteral("/inner/file"));
        QTRY_COMPARE(recorder.paths.size(), 1);

        // A folder made after the start is watched too.
        QVERIFY(QDir().mkpath(watched + QStringLiteral("/later")));
        QTRY_COMPARE(recorder.paths.size(), 2);
        touch(watched + QStringLiteral("/later/file"));
        QTRY_COMPARE(recorder.paths.size(), 3);

        QVERIFY(QDir().rename(watched, parent.filePath(QStringLiteral("moved"))));
        QTRY_COMPARE(recorder.paths.size(), 4);
    }

    // A watch of limited depth hears its own entries and those of the levels it looks at,
    // also in folders made later, and nothing deeper.
    void aShallowWatchLooksOnlyAsDeepAsAsked()
    {
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("profile/storage"))));
        Recorder recorder;
        sys::DirectoryWatch watch(folder.path(), &recorder);
        watch.setLatency(50ms);
        watch.setDepth(1);
        QVERIFY(watch.start());
        touch(folder.filePath(QStringLiteral("profile/storage/deep")));
        QTest::qWait(200);
        QVERIFY(recorder.paths.isEmpty());
        touch(folder.filePath(QStringLiteral("profile/places")));
        QTRY_COMPARE(recorder.paths.size(), 1);
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("later/storage"))));
        QTRY_COMPARE(recorder.paths.size(), 2);
        touch(folder.filePath(QStringLiteral("later/storage/deep")));
        QTest::qWait(200);
        QCOMPARE(recorder.paths.size(), 2);
        touch(folder.filePath(QStringLiteral("later/places")));
        QTRY_COMPARE(recorder.paths.size(), 3);
    }

    void startAndStopAreCheckedAndQuietAfterwards()
    {
        QTemporaryDir folder;
        Recorder recorder;
        sys::DirectoryWatch watch(folder.path(), &recorder);
        watch.setLatency(50ms);
        QVERIFY(watch.start());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("already started")));
        QVERIFY(!watch.start());
        watch.dispose();
        QVERIFY(!watch.isStarted());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not started")));
        watch.stop();
        touch(folder.filePath(QStringLiteral("c")));
        QTest::qWait(200);
        QVERIFY(recorder.paths.isEmpty());

        sys::DirectoryWatch missing(folder.filePath(QStringLiteral("absent")), &recorder);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error starting the stream")));
        QVERIFY(!missing.start());
    }
};

LORVENDALE_TEST_MAIN(DirectoryWatchTest)
#include "tst_directorywatch.moc"
