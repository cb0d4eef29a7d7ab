#include "support/FileTimes.h"
#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "MacOS/collectors/watchers/ApplicationRunningDetector.h"
#include "MacOS/collectors/watchers/FileModificationQuery.h"
#include "MacOS/collectors/watchers/FileModificationWatch.h"

#include "Core/dates/DateAdditions.h"
#include "platform/sources/ApplicationIdentities.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

struct Window {
    QDateTime from;
    QDateTime to;
};

// Answers each window with one item naming it; a fetch may be held until the test lets it go.
class CountingQuery : public FileModificationQuery {
public:
    using FileModificationQuery::FileModificationQuery;
    ~CountingQuery() override { dispose(); }

    QMutex mutex;
    QList<Window> windows;
    bool holdFetches = false;
    QSemaphore released;

    qsizetype fetchCount()
    {
        const QMutexLocker lock(&mutex);
        return windows.size();
    }

protected:
    std::optional<QVariantList> fetchItemsFromDate(const QDateTime& from, const QDateTime& to, foundation::Error*) override
    {
        bool hold = false;
        {
            const QMutexLocker lock(&mutex);
            windows.append({from, to});
            hold = holdFetches;
        }
        if (hold)
            released.acquire();
        return QVariantList{from};
    }
};

class RecordingDelegate : public QueryDelegate {
public:
    QList<QVariantList> reports;
    QList<QDateTime> positions;
    int errors = 0;

    void queryEncounteredError(Query&, const foundation::Error&) override { ++errors; }
    void queryFoundItems(Query&, const QVariantList& items, const QDateTime& suspendedAtDate) override
    {
        reports << items;
        positions << suspendedAtDate;
    }
};

bool touch(const QString& path, const QDateTime& when = QDateTime::currentDateTimeUtc())
{
    return testsupport::writeFile(path, "data") && testsupport::setModificationTime(path, when);
}

} // namespace

class FileWatchersTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    // The diary clock stands still at the moment the suite began.
    const QDateTime m_now = DateAdditions::currentDiaryDate();

    std::unique_ptr<CountingQuery> query(const QString& path)
    {
        auto made = std::make_unique<CountingQuery>(path, DiaryClock([this] { return m_now; }));
        made->watch().setLatency(50ms);
        made->watch().setFolderInterval(100ms);
        return made;
    }

private Q_SLOTS:
    // A file written before the position is not read; writing it again starts a fetch.
    void onlyAChangeSinceThePositionStartsAFetch()
    {
        const QString path = m_folder.filePath(QStringLiteral("touched/History"));
        QVERIFY(touch(path, DateAdditions::systemDate(m_now).addSecs(-3600)));
        auto watched = query(path);
        RecordingDelegate delegate;
        watched->setDelegate(&delegate);
        watched->startFromDate(m_now.addSecs(-600));
        QTest::qWait(200);
        QCOMPARE(watched->fetchCount(), 0);

        QVERIFY(touch(path));
        QTRY_COMPARE(delegate.reports.size(), 1);
        QCOMPARE(delegate.positions.first(), m_now);
        QCOMPARE(watched->position(), m_now);
    }

    // A backlog is read one day at a time, each window after the resume of the one before;
    // the last one ends at the present.
    void aBacklogIsReadDayByDay()
    {
        const QString path = m_folder.filePath(QStringLiteral("backlog/History"));
        QVERIFY(touch(path, DateAdditions::systemDate(m_now).addSecs(-60)));
        auto watched = query(path);
        RecordingDelegate delegate;
        watched->setDelegate(&delegate);
        const QDateTime start = m_now.addSecs(-(2 * 24 + 12) * 3600);
        watched->startFromDate(start);
        QTRY_COMPARE(delegate.reports.size(), 1);
        QTest::qWait(100);
        QCOMPARE(watched->fetchCount(), 1); // nothing more until resumed
        watched->resume();
        QTRY_COMPARE(delegate.reports.size(), 2);
        watched->resume();
        QTRY_COMPARE(delegate.reports.size(), 3);
        watched->resume();
        QTest::qWait(100);
        QCOMPARE(watched->fetchCount(), 3);
        QCOMPARE(delegate.positions, (QList<QDateTime>{start.addDays(1), start.addDays(2), m_now}));
        QCOMPARE(delegate.reports.at(1), QVariantList{start.addDays(1)});
    }

    // A missing file causes no fetch, and the file's creation one; so does the creation of
    // its whole folder.
    void aFileThatAppearsIsRead()
    {
        const QString path = m_folder.filePath(QStringLiteral("later/Default/History"));
        auto watched = query(path);
        RecordingDelegate delegate;
        watched->setDelegate(&delegate);
        watched->startFromDate(m_now.addSecs(-60));
        QVERIFY(!watched->watch().modificationDate().isValid());
        QTest::qWait(200);
        QCOMPARE(watched->fetchCount(), 0);
        QVERIFY(touch(path));
        QTRY_COMPARE(delegate.reports.size(), 1);
    }

    // A fetch that was under way when the query stopped counts only while its start is still
    // the position.
    void aLateResultIsUsedOnlyForItsOwnPosition()
    {
        const QString path = m_folder.filePath(QStringLiteral("late/History"));
        QVERIFY(touch(path));
        auto watched = query(path);
        watched->holdFetches = true;
        RecordingDelegate delegate;
        watched->setDelegate(&delegate);
        const QDateTime start = m_now.addSecs(-3600);
        watched->startFromDate(start);
        QTRY_COMPARE(watched->fetchCount(), 1);
        watched->stop();
        QVERIFY(!watched->isFetchingOrWaitingForResume());
        watched->startFromDate(start);
        // The first fetch ends: its start is the position again, so it counts; the second
        // (started after it, on the same thread) is then outdated.
        watched->released.release();
        QTRY_COMPARE(delegate.reports.size(), 1);
        QCOMPARE(delegate.reports.first(), QVariantList{start});
        QTRY_COMPARE(watched->fetchCount(), 2);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outdated fetch results from date")));
        {
            const testsupport::LogWatch dropped(QStringLiteral("outdated fetch results from date"));
            watched->released.release();
            QTRY_VERIFY(dropped.seen());
        }
        QCOMPARE(delegate.reports.size(), 1);

        // The position moved on meanwhile: the late result is dropped.
        watched->stop();
        watched->startFromDate(m_now.addSecs(-7200));
        QTRY_COMPARE(watched->fetchCount(), 3);
        watched->stop();
        watched->startFromDate(m_now.addSecs(-1800));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outdated fetch results from date")));
        watched->released.release();
        QTRY_COMPARE(watched->fetchCount(), 4);
        watched->released.release();
        QTRY_COMPARE(delegate.reports.size(), 2);
        QCOMPARE(delegate.reports.last(), QVariantList{m_now.addSecs(-1800)});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not waiting for resume")));
        watched->stop();
        watched->resume();
    }

    // Starting the program and ending it flip the flag once each; another program changes
    // nothing.
    void aRunningProgramIsSeen()
    {
        const QString name = QStringLiteral("lorvendale-browser-%1").arg(QCoreApplication::applicationPid());
        const QString program = m_folder.filePath(name);
        const QString other = m_folder.filePath(QStringLiteral("other-%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), other));
        sources::ApplicationIdentities::registerIdentity({QStringLiteral("org.lorvendale.test.Browser"), name, {}, {name}});

        ApplicationRunningDetector detector(QStringLiteral("org.lorvendale.test.Browser"));
        detector.setInterval(50ms);
        QSignalSpy flips(&detector, &ApplicationRunningDetector::isRunningChanged);
        detector.start();
        QVERIFY(!detector.isRunning());

        QProcess otherProcess;
        otherProcess.start(other, {QStringLiteral("30")});
        QVERIFY(otherProcess.waitForStarted());
        QProcess browser;
        browser.start(program, {QStringLiteral("30")});
        QVERIFY(browser.waitForStarted());
        QTRY_VERIFY(detector.isRunning());
        browser.kill();
        QVERIFY(browser.waitForFinished());
        QTRY_VERIFY(!detector.isRunning());
        QTest::qWait(200);
        QCOMPARE(flips.size(), 2);
        otherProcess.kill();
        QVERIFY(otherProcess.waitForFinished());

        // An application without a Linux program never runs.
        ApplicationRunningDetector nowhere(sources::ApplicationIdentities::iChat);
        nowhere.start();
        QVERIFY(!nowhere.isRunning());
    }
};

LORVENDALE_TEST_MAIN(FileWatchersTest)
#include "tst_filewatchers.moc"
