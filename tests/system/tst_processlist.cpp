#include "TestAgentFixture.h"
#include "support/TestEnvironment.h"

#include "platform/system/InstallLayout.h"
#include "platform/system/PollingWait.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramLauncher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

using sys::ProcessList;

class ProcessListTest : public QObject {
    Q_OBJECT

private:
    // A process of ours that is none of our programs.
    static qint64 startSleeper()
    {
        qint64 pid = 0;
        sys::ProgramLauncher::launchDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, &pid);
        return pid;
    }

private Q_SLOTS:
    void listsOurOwnProcess()
    {
        const QString self = QCoreApplication::applicationFilePath();
        QVERIFY(ProcessList::processes().contains(self));
        QCOMPARE(ProcessList::pathForProcessWithID(QCoreApplication::applicationPid()), self);
        QVERIFY(ProcessList::isProcessRunningWithId(QCoreApplication::applicationPid()));
        QVERIFY(ProcessList::processRunning(QLatin1Char('/') + QCoreApplication::applicationName()));
    }

    void shortNamesMatchExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("findsAgent");
        QTest::addColumn<bool>("findsMainProgram");
        QTest::newRow("main program") << QStringLiteral("Lorvendale") << false << true;
        QTest::newRow("agent") << QStringLiteral("LorvendaleAgent") << true << false;
        QTest::newRow("prefix of the agent") << QStringLiteral("LorvendaleAgen") << false << false;
        QTest::newRow("other case") << QStringLiteral("lorvendale") << false << false;
        QTest::newRow("longer than a short name holds") << QStringLiteral("LorvendaleAgentX") << false << false;
    }

    void shortNamesMatchExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, findsAgent);
        QFETCH(bool, findsMainProgram);
        testagent::Fixture fixture;
        const qint64 agent = fixture.startAgent();
        const qint64 mainProgram = fixture.startProgram(testagent::Fixture::mainProgramPath());
        QVERIFY(agent > 0 && mainProgram > 0);
        const QList<qint64> found = ProcessList::processIdsForName(name);
        QCOMPARE(found.contains(agent), findsAgent);
        QCOMPARE(found.contains(mainProgram), findsMainProgram);
    }

    void findsProgramsByPathSuffix()
    {
        testagent::Fixture fixture;
        QVERIFY(!ProcessList::processRunning(testagent::Fixture::agentPath()));
        const qint64 agent = fixture.startAgent();
        QVERIFY(agent > 0);
        QVERIFY(ProcessList::processRunning(QStringLiteral("/LorvendaleAgent")));
        // Other builds on the same machine may run agents of their own at the same time.
        const QStringList found = ProcessList::bundlePathesForProcess(QStringLiteral("LorvendaleAgent"));
        QCOMPARE(found.count(testagent::Fixture::agentPath()), 1);
        for (const QString& path : found)
            QVERIFY(path.endsWith(QStringLiteral("/LorvendaleAgent")));
        // "Lorvendale" is not a suffix of the agent's path (other builds may run the program).
        QVERIFY(!ProcessList::bundlePathesForProcess(QStringLiteral("/Lorvendale")).contains(testagent::Fixture::agentPath()));
        QVERIFY(ProcessList::isOwnProgramProcess(agent));
    }

    void endsAndAwaitsOurProgram()
    {
        testagent::Fixture fixture;
        const qint64 agent = fixture.startAgent();
        QVERIFY(fixture.waitForRecord(agent, QStringLiteral("registered")));
        QVERIFY(ProcessList::killProcessWithID(agent));
        QVERIFY(ProcessList::waitForProcessTermination(agent, 5.0));
        QVERIFY(fixture.hasRecord(agent, QStringLiteral("signal 15")));
        QVERIFY(fixture.hasRecord(agent, QStringLiteral("ended")));
        QVERIFY(!ProcessList::isProcessRunningWithId(agent));
    }

    void refusesToEndProgramsThatAreNotOurs()
    {
        testagent::Fixture fixture;
        const qint64 sleeper = startSleeper();
        QVERIFY(sleeper > 0);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("error killing pid '%1': not a running program of ours").arg(sleeper)));
        QVERIFY(!ProcessList::killProcessWithID(sleeper));
        QVERIFY(ProcessList::isProcessRunningWithId(sleeper));
        testagent::Fixture::killAndAwait(sleeper);

        // Our own test program is not one of the programs either.
        const qint64 self = QCoreApplication::applicationPid();
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("error killing pid '%1': not a running program of ours").arg(self)));
        QVERIFY(!ProcessList::killProcessWithID(self));
    }

    void refusesACopyOfOurProgramElsewhere()
    {
        testagent::Fixture fixture;
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(sys::InstallLayout::agentProgramName);
        QVERIFY(QFile::copy(testagent::Fixture::agentPath(), copy));
        const qint64 foreign = fixture.startProgram(copy);
        QVERIFY(foreign > 0);
        QVERIFY(ProcessList::processIdsForName(QStringLiteral("LorvendaleAgent")).contains(foreign));
        QVERIFY(!ProcessList::isOwnProgramProcess(foreign));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("error killing pid '%1': not a running program of ours").arg(foreign)));
        QVERIFY(!ProcessList::killProcessWithID(foreign));
        QVERIFY(ProcessList::isProcessRunningWithId(foreign));
    }

    // Whether another user may pass through every folder above the path (a build in a private
    // folder, such as one made by mktemp, cannot be run by "nobody").
    static bool othersReach(const QString& path)
    {
        for (QDir folder = QFileInfo(path).absoluteDir(); !folder.isRoot(); folder = QFileInfo(folder.absolutePath()).absoluteDir()) {
            if (!(QFileInfo(folder.absolutePath()).permissions() & QFileDevice::ExeOther))
                return false;
        }
        return true;
    }

    void leavesOutAndRefusesOtherUsersProcesses()
    {
        if (::getuid() != 0)
            QSKIP("starting a process as another user needs root");
        if (!othersReach(testagent::Fixture::mainProgramPath()))
            QSKIP("another user cannot reach the build's programs");
        testagent::Fixture fixture;
        // Our own main program, run as "nobody": the right executable but not our user.
        qint64 foreign = 0;
        QVERIFY(sys::ProgramLauncher::launchDetached(QStringLiteral("/usr/bin/setpriv"),
                                                     {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                                      testagent::Fixture::mainProgramPath()},
                                                     &foreign));
        // setpriv becomes our program once it has changed user; a loaded machine may take a while.
        QVERIFY(sys::PollingWait::pollUntil(sys::PollingWait::checksWithin(60), [foreign] {
            const auto record = ProcessList::process(foreign);
            return record && record->executablePath == testagent::Fixture::mainProgramPath();
        }));
        QCOMPARE(ProcessList::process(foreign)->userId, 65534);
        QVERIFY(!ProcessList::processIdsForName(QStringLiteral("Lorvendale")).contains(foreign));
        QVERIFY(!ProcessList::isOwnProgramProcess(foreign));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("error killing pid '%1': not a running program of ours").arg(foreign)));
        QVERIFY(!ProcessList::killProcessWithID(foreign));
        QVERIFY(ProcessList::isProcessRunningWithId(foreign));
        testagent::Fixture::killAndAwait(foreign);
    }

    void theSessionBusComesFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("bus");
        QTest::newRow("address") << QStringLiteral("unix:path=/run/user/1000/bus") << QString() << QStringLiteral("unix:path=/run/user/1000/bus");
        QTest::newRow("the bus's identifier does not count") << QStringLiteral("unix:path=/run/user/1000/bus,guid=0123abcd") << QString()
                                                             << QStringLiteral("unix:path=/run/user/1000/bus");
        QTest::newRow("keys in any order") << QStringLiteral("unix:guid=1,tmpdir=/tmp,abstract=/tmp/dbus-x") << QString()
                                           << QStringLiteral("unix:abstract=/tmp/dbus-x,tmpdir=/tmp");
        QTest::newRow("the first of several addresses") << QStringLiteral("unix:path=/tmp/a;tcp:host=localhost,port=1") << QString()
                                                        << QStringLiteral("unix:path=/tmp/a");
        QTest::newRow("no address: the user bus of the runtime folder") << QString() << QStringLiteral("/run/user/1000/") << QStringLiteral("unix:path=/run/user/1000/bus");
        QTest::newRow("neither") << QString() << QString() << QString();
    }

    void theSessionBusComesFromTheEnvironment()
    {
        QFETCH(QString, address);
        QFETCH(QString, runtime);
        QFETCH(QString, bus);
        QHash<QString, QString> environment;
        if (!address.isNull())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        if (!runtime.isNull())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        QCOMPARE(ProcessList::sessionBusFromEnvironment(environment), bus);
    }

    // Another login of the same user has a bus of its own: its copies are none of ours to end.
    void otherCopiesAreOnlyThoseOfThisSessionByAge()
    {
        testagent::Fixture fixture;
        const qint64 here = fixture.startAgent();
        const QByteArray ownAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/another-login/bus");
        const qint64 elsewhere = fixture.startAgent();
        qputenv("DBUS_SESSION_BUS_ADDRESS", ownAddress);
        QVERIFY(here > 0 && elsewhere > 0);
        QCOMPARE(ProcessList::sessionBusOf(here), ProcessList::ownSessionBus());
        QVERIFY(ProcessList::sessionBusOf(elsewhere) != ProcessList::ownSessionBus());

        const sys::SessionCopies copies = ProcessList::otherCopiesInThisSession(sys::InstallLayout::agentProgramName);
        // Started after this process.
        QCOMPARE(copies.newer, QList<qint64>{here});
        QVERIFY(copies.older.isEmpty());
        // The agents the main program may ask or end: only the one of its own session.
        QVERIFY(ProcessList::ownProgramIdsForName(sys::InstallLayout::agentProgramName).contains(elsewhere));
        QCOMPARE(ProcessList::ownProgramIdsInThisSession(sys::InstallLayout::agentProgramName), QList<qint64>{here});
    }

    // A copy that forks to start another program leaves, until the child has started it, a
    // child of the copy's own name and path: it is no newer copy to give way to.
    void childrenOfACopyAreNoCopies()
    {
        const auto record = [](qint64 pid, qint64 parent) {
            sys::ProcessRecord process;
            process.pid = pid;
            process.parentPid = parent;
            return process;
        };
        const auto numbers = [](const QList<sys::ProcessRecord>& processes) {
            QList<qint64> result;
            for (const sys::ProcessRecord& process : processes)
                result.append(process.pid);
            return result;
        };
        QCOMPARE(numbers(sys::startedCopies({record(10, 1), record(20, 1)})), (QList<qint64>{10, 20}));
        QCOMPARE(numbers(sys::startedCopies({record(10, 1), record(11, 10), record(20, 1)})), (QList<qint64>{10, 20}));
        // A copy started by a process that is no copy (a shell, the desktop) counts.
        QCOMPARE(numbers(sys::startedCopies({record(10, 5), record(11, 7)})), (QList<qint64>{10, 11}));
        QVERIFY(sys::startedCopies({}).isEmpty());
        // The parent is read from the process table.
        QCOMPARE(ProcessList::process(QCoreApplication::applicationPid())->parentPid, qint64(::getppid()));
    }

    void theLaterStartIsTheNewerCopy()
    {
        const sys::ProcessRecord self = *ProcessList::process(QCoreApplication::applicationPid());
        QVERIFY(self.startTime > 0);
        sys::ProcessRecord later = self;
        later.startTime += 1;
        QVERIFY(later.startedAfter(self));
        QVERIFY(!self.startedAfter(later));
        // Within one tick, the higher number came later.
        sys::ProcessRecord sameTick = self;
        sameTick.pid += 1;
        QVERIFY(sameTick.startedAfter(self));
        QVERIFY(!self.startedAfter(sameTick));
    }

    void aNumberThatDoesNotExist()
    {
        const qint64 unused = 4194304 + 17; // above the kernel's largest process number
        QVERIFY(!ProcessList::isProcessRunningWithId(unused));
        QVERIFY(ProcessList::pathForProcessWithID(unused).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("error killing pid '%1': not a running program of ours").arg(unused)));
        QVERIFY(!ProcessList::killProcessWithID(unused));
        QVERIFY(ProcessList::waitForProcessTermination(unused, 0.05));
    }

    void aFinishedButUncollectedChildCountsAsGone()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QVERIFY(child > 0);
        QVERIFY(sys::PollingWait::pollUntil(50, [child] { return !ProcessList::isProcessRunningWithId(child); }));
        QVERIFY(QFile::exists(QStringLiteral("/proc/%1").arg(child)));
        ::waitpid(child, nullptr, 0);
    }

    void waitingChecksEveryTenthOfASecond_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("checks");
        QTest::newRow("no time") << 0.0 << 0;
        QTest::newRow("negative") << -1.0 << 0;
        QTest::newRow("less than one interval") << 0.05 << 1;
        QTest::newRow("one interval") << 0.1 << 1;
        QTest::newRow("a little more") << 0.101 << 2;
        QTest::newRow("one second") << 1.0 << 10;
        QTest::newRow("ten seconds") << 10.0 << 100;
    }

    void waitingChecksEveryTenthOfASecond()
    {
        QFETCH(double, seconds);
        QFETCH(int, checks);
        QCOMPARE(sys::PollingWait::checksWithin(seconds), checks);

        int made = 0;
        int slept = 0;
        const bool held = sys::PollingWait::pollUntil(
            sys::PollingWait::checksWithin(seconds), [&made] { return ++made < 0; }, std::chrono::milliseconds(100),
            [&slept](std::chrono::milliseconds interval) {
                QCOMPARE(interval.count(), 100);
                ++slept;
            });
        QVERIFY(!held);
        QCOMPARE(made, checks);
        QCOMPARE(slept, std::max(0, checks - 1));
    }

    void waitingStopsAtTheFirstCheckThatHolds()
    {
        int made = 0;
        QVERIFY(sys::PollingWait::pollUntil(10, [&made] { return ++made == 3; }, std::chrono::milliseconds(1)));
        QCOMPARE(made, 3);
    }

    void waitsForAStartedProgramWithoutEvents()
    {
        QProcess sleeper;
        sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.3")});
        QVERIFY(sleeper.waitForStarted());
        bool timerFired = false;
        QTimer::singleShot(0, [&timerFired] { timerFired = true; });
        sys::waitUntilExitWithoutPollingCurrentRunLoop(sleeper);
        QCOMPARE(sleeper.state(), QProcess::NotRunning);
        QCOMPARE(sleeper.exitCode(), 0);
        QVERIFY(!timerFired);
    }
};

LORVENDALE_TEST_MAIN(ProcessListTest)
#include "tst_processlist.moc"
