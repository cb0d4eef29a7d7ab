#include "support/TerminationCheck.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/application/OldStorageConversion.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/objectstore/Sqlite.h"
#include "platform/system/AgentService.h"
#include "platform/system/LoginItems.h"
#include "platform/system/ProcessList.h"
#include "platform/system/StandardLocations.h"
#include "platform/foundation/Error.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

#include <sqlite3.h>

// Both programs as they are built, on the private session bus, handing the diary over: each
// marks the diary when it takes the store and notes the marks it finds.
class ProgramsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    ConfigurationNode m_general{AgentUsage::nodeKey};
    ConfigurationNode m_application{DiaryAppDelegate::applicationConfigurationKey};

    static QString programPath(const QString& name) { return QStringLiteral(LORVENDALE_MARKED_PROGRAMS "/") + name; }
    static QString mainPath() { return programPath(QStringLiteral("Lorvendale")); }
    static QString agentPath() { return programPath(QStringLiteral("LorvendaleAgent")); }
    QString markersPath() const { return m_folder.filePath(QStringLiteral("markers")); }

    QStringList notes() const
    {
        QFile file(markersPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The notes of one process: "<event> <detail>".
    QStringList notesOf(qint64 pid) const
    {
        QStringList own;
        for (const QString& line : notes()) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() >= 3 && parts.at(1).toLongLong() == pid)
                own.append(parts.mid(2).join(QLatin1Char(' ')).trimmed());
        }
        return own;
    }

    static QString markOf(const QString& program, qint64 pid, int number = 1) { return QStringLiteral("mark %1 %2 %3").arg(program).arg(pid).arg(number); }

    bool waitForNote(qint64 pid, const QString& note, int timeoutMs = 30000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (notesOf(pid).contains(note))
                return true;
            QTest::qWait(100);
        }
        qWarning() << "notes so far:" << notes();
        return false;
    }

    // Whether the program took the store (for the given time) and left its mark in the diary.
    bool tookTheStore(qint64 pid, const QString& program, int take = 1) const
    {
        return waitForNote(pid, QStringLiteral("wrote ") + markOf(program, pid, take));
    }

    static QList<qint64> running(const QString& path)
    {
        QList<qint64> pids;
        for (const sys::ProcessRecord& record : sys::ProcessList::ownProcesses()) {
            if (record.executablePath == path)
                pids.append(record.pid);
        }
        return pids;
    }

    static bool waitUntilGone(qint64 pid, int timeoutMs = 20000)
    {
        return sys::ProcessList::waitForProcessTermination(pid, timeoutMs / 1000.0);
    }

    static void start(QProcess& process, const QString& path, const QStringList& arguments = {})
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(path, arguments);
        QVERIFY(process.waitForStarted());
    }

    // Ends the program as the user's logout would, and waits for it.
    static void quit(QProcess& program, int status = 0)
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        // What the program wrote tells why it ended otherwise (a sanitizer's report among it).
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == status,
                 qPrintable(QStringLiteral("status %1, %2: %3")
                                .arg(program.exitCode())
                                .arg(program.exitStatus() == QProcess::NormalExit ? "own exit" : "killed", QString::fromUtf8(program.readAll()))));
    }

    // The same for a program that another one started.
    static void quit(qint64 pid)
    {
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(waitUntilGone(pid, 60000));
    }

    // The agent that serves the remote service, once one does: its process number.
    static qint64 servingAgent()
    {
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(sys::AgentService::serviceName);
        return pid.isValid() ? qint64(pid.value()) : 0;
    }

    // Waits until the agent that the main program launched serves the remote service.
    static qint64 waitForLaunchedAgent()
    {
        qint64 agent = 0;
        const bool up = QTest::qWaitFor([&agent] {
            const QList<qint64> agents = running(agentPath());
            agent = servingAgent();
            return agents.size() == 1 && agents.first() == agent;
        }, 60000);
        return up ? agent : 0;
    }

    // Starts the main program and waits until it holds the store and the agent it launched
    // serves: the agent's number, 0 when either did not come.
    qint64 startHolderWithItsAgent(QProcess& main) const
    {
        main.setProcessChannelMode(QProcess::MergedChannels);
        main.start(mainPath());
        if (!main.waitForStarted() || !tookTheStore(main.processId(), QStringLiteral("Lorvendale")))
            return 0;
        return waitForLaunchedAgent();
    }

    // Waits until the program said the text.
    static bool waitForOutput(QProcess& program, QByteArray& said, const QByteArray& text)
    {
        return QTest::qWaitFor([&] { return (said += program.readAll()).contains(text) || program.state() == QProcess::NotRunning; }, 60000)
            && said.contains(text);
    }

    static void killAll()
    {
        for (const QString& path : {mainPath(), agentPath()}) {
            for (const qint64 pid : running(path)) {
                ::kill(pid_t(pid), SIGKILL);
                waitUntilGone(pid);
            }
        }
    }

    // A calendar of many events in the calendar folder the programs read, all in the days the
    // first start collects.
    static void writeLargeCalendar(int events)
    {
        const QString folder = sys::StandardLocations::applicationSupportDirectory() + QStringLiteral("/calendars");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/large.ics"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QDateTime first = QDateTime::currentDateTimeUtc().addDays(-10);
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lorvendale tests//EN\r\n";
        for (int number = 0; number < events; ++number) {
            const QByteArray start = first.addSecs(qint64(number) * 8).toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1();
            text += "BEGIN:VEVENT\r\nUID:large-" + QByteArray::number(number) + "\r\nDTSTAMP:20240101T120000Z\r\nDTSTART:" + start
                + "\r\nDURATION:PT30M\r\nSUMMARY:Event " + QByteArray::number(number) + "\r\nEND:VEVENT\r\n";
        }
        text += "END:VCALENDAR\r\n";
        QCOMPARE(file.write(text), text.size());
    }

    // The diary's store file, opened for reading beside the program that holds it.
    static std::unique_ptr<store::sqlite::Connection> storeBeside(foundation::Error* error)
    {
        return store::sqlite::Connection::open(QDir(DiaryDatabaseController::databasePath()).filePath(QStringLiteral("Store.data")),
            store::sqlite::Connection::Mode::ReadOnly, error);
    }

    // The calendar events in the diary; nothing while the store cannot be read.
    static std::optional<qint64> storedCalendarEvents()
    {
        foundation::Error error;
        const std::unique_ptr<store::sqlite::Connection> connection = storeBeside(&error);
        if (!connection)
            return std::nullopt;
        connection->setBusyTimeout(1000);
        store::sqlite::Statement count = connection->prepareOnce(QStringLiteral("SELECT COUNT(*) FROM ZCALENDARELEMENTEVENT"), &error);
        if (!count.isValid() || count.step() != SQLITE_ROW)
            return std::nullopt;
        return count.int64(0);
    }

    static QString integrityOfStore()
    {
        foundation::Error error;
        const std::unique_ptr<store::sqlite::Connection> connection = storeBeside(&error);
        if (!connection)
            return error.description();
        store::sqlite::Statement check = connection->prepareOnce(QStringLiteral("PRAGMA quick_check"), &error);
        return check.isValid() && check.step() == SQLITE_ROW ? check.text(0) : error.description();
    }

    static bool loginItemsName(const QString& path)
    {
        const std::optional<QList<sys::LoginItem>> items = sys::LoginItems().items();
        return items && std::any_of(items->cbegin(), items->cend(), [&path](const sys::LoginItem& item) { return item.programPath == path; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("LORVENDALE_TEST_MARKERS", markersPath().toUtf8());
        QVERIFY(QFileInfo::exists(mainPath()) && QFileInfo::exists(agentPath()));
    }

    void init()
    {
        killAll();
        QFile::remove(markersPath());
        QDir(DiaryDatabaseController::databasePath()).removeRecursively();
        QFile::remove(QDir(ApplicationSupportDirectory::path()).filePath(OldStorageConversion::oldStorageFileName));
        QDir(sys::StandardLocations::autostartDirectory()).removeRecursively();
        m_general.setValue(QVariant(), AgentUsage::key);
        // These runs are about who holds the store; the welcome window would only add its pictures'
        // image plug-ins, whose thread storage makes the sanitizers' exit leak check crash.
        m_application.setValue(false, DiaryAppDelegate::showWelcomeScreenKey);
    }

    void cleanup()
    {
        killAll();
    }

    void theStoreGoesToTheMainProgramAndBackToTheAgent()
    {
        QProcess agent;
        start(agent, agentPath());
        const qint64 agentPid = agent.processId();
        QVERIFY(tookTheStore(agentPid, QStringLiteral("LorvendaleAgent")));

        QProcess main;
        start(main, mainPath());
        const qint64 mainPid = main.processId();
        QVERIFY2(tookTheStore(mainPid, QStringLiteral("Lorvendale")), main.readAll().constData());
        QVERIFY(notesOf(mainPid).contains(QStringLiteral("sees ") + markOf(QStringLiteral("LorvendaleAgent"), agentPid)));
        // The agent let go before the main program took the store.
        const QStringList all = notes();
        const qsizetype agentStopped = all.indexOf(QStringLiteral("LorvendaleAgent %1 stopped ").arg(agentPid));
        const auto mainSees = std::find_if(all.cbegin(), all.cend(), [mainPid](const QString& line) { return line.startsWith(QStringLiteral("Lorvendale %1 sees").arg(mainPid)); });
        QVERIFY(agentStopped >= 0 && agentStopped < mainSees - all.cbegin());
        QVERIFY(loginItemsName(agentPath()));

        quit(main);
        QVERIFY(waitForNote(agentPid, QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), mainPid)));
        QVERIFY(tookTheStore(agentPid, QStringLiteral("LorvendaleAgent"), 2));
        QCOMPARE(agent.state(), QProcess::Running);
        quit(agent);
    }

    void withNeverTheMainProgramEndsTheAgent()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        QProcess agent;
        start(agent, agentPath());
        const qint64 agentPid = agent.processId();
        QVERIFY(tookTheStore(agentPid, QStringLiteral("LorvendaleAgent")));

        QProcess main;
        start(main, mainPath());
        const qint64 mainPid = main.processId();
        QVERIFY(agent.waitForFinished(30000));
        QVERIFY(waitForNote(mainPid, QStringLiteral("sees ") + markOf(QStringLiteral("LorvendaleAgent"), agentPid)));
        QVERIFY(running(agentPath()).isEmpty());
        quit(main);
        QVERIFY(running(agentPath()).isEmpty());
        QVERIFY(!loginItemsName(agentPath()));
    }

    void onlyWhileTheMainProgramRunsTheAgentRunsWithoutTheStore()
    {
        m_general.setValue(AgentUsage::onlyWhenLorvendaleIsRunning, AgentUsage::key);
        QProcess main;
        const qint64 agentPid = startHolderWithItsAgent(main);
        QVERIFY(agentPid > 0);
        quit(main);
        QVERIFY(waitUntilGone(agentPid));
        // Over its whole run the agent never took the store.
        QVERIFY(notesOf(agentPid).isEmpty());
        QVERIFY(!loginItemsName(agentPath()));
    }

    void nothingTheKilledAgentSavedIsLost()
    {
        QProcess agent;
        start(agent, agentPath());
        const qint64 agentPid = agent.processId();
        QVERIFY(tookTheStore(agentPid, QStringLiteral("LorvendaleAgent")));
        ::kill(pid_t(agentPid), SIGKILL);
        QVERIFY(agent.waitForFinished());

        QProcess main;
        start(main, mainPath());
        const qint64 mainPid = main.processId();
        QVERIFY2(waitForNote(mainPid, QStringLiteral("sees ") + markOf(QStringLiteral("LorvendaleAgent"), agentPid)), main.readAll().constData());
        QVERIFY(tookTheStore(mainPid, QStringLiteral("Lorvendale")));
        const qint64 launched = waitForLaunchedAgent();
        quit(main);
        QVERIFY(waitForNote(launched, QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), mainPid)));
        quit(launched);
    }

    void aSecondHolderIsRefusedByTheStoresLock()
    {
        QProcess main;
        // The agent the main program launched is up: started later, it would end the intruder.
        const qint64 launched = startHolderWithItsAgent(main);
        QVERIFY(launched > 0);
        const qint64 mainPid = main.processId();

        // An agent told to take the store while the main program holds it.
        QProcess intruder;
        start(intruder, agentPath(), {QStringLiteral("-db"), QStringLiteral("connect")});
        QByteArray said;
        QVERIFY2(waitForOutput(intruder, said, "unable to load database: The diary is in use by another program."), said.constData());
        QVERIFY(notesOf(intruder.processId()).isEmpty());
        QCOMPARE(intruder.state(), QProcess::Running);
        QVERIFY(waitUntilGone(launched));

        // At quit the store goes to it after all.
        quit(main);
        QVERIFY(waitForNote(intruder.processId(), QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), mainPid)));
        quit(intruder);
    }

    // Each ends the older copies of its session; the older one sees the newer and ends itself:
    // one copy holds the diary, and at its quit the agent takes it.
    void twoMainProgramsStartedAtTheSameMomentLeaveOneHolder()
    {
        QProcess first;
        QProcess second;
        start(first, mainPath());
        start(second, mainPath());
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        const qint64 survivor = second.processId();
        QVERIFY2(tookTheStore(survivor, QStringLiteral("Lorvendale")), second.readAll().constData());
        QCOMPARE(second.state(), QProcess::Running);

        const qint64 launched = waitForLaunchedAgent();
        QVERIFY(launched > 0);
        quit(second);
        QVERIFY(waitForNote(launched, QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), survivor)));
        QVERIFY(tookTheStore(launched, QStringLiteral("LorvendaleAgent")));
        quit(launched);
    }

    // A copy that gives way to a newer one ends by its own exit, whenever the newer one's signal
    // comes: while it is still loading, while it takes the diary, or as it ends itself.
    void aCopyThatGivesWayEndsWithStatusZero_data()
    {
        QTest::addColumn<int>("staggerMs");
        const int staggers[] = {0, 0, 5, 10, 20, 40, 80, 150, 250, 400};
        for (int race = 0; race < 10; ++race)
            QTest::addRow("race %d, %d ms apart", race + 1, staggers[race]) << staggers[race];
    }

    void aCopyThatGivesWayEndsWithStatusZero()
    {
        QFETCH(int, staggerMs);
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        QProcess first;
        QProcess second;
        start(first, mainPath());
        // Part of the race, not a wait for an outcome: each row meets the first copy elsewhere.
        QThread::msleep(ulong(staggerMs));
        start(second, mainPath());
        QVERIFY(first.waitForFinished(60000));
        QVERIFY2(first.exitStatus() == QProcess::NormalExit && first.exitCode() == 0,
                 qPrintable(QStringLiteral("status %1, %2: %3").arg(first.exitCode()).arg(first.exitStatus() == QProcess::NormalExit ? "own exit" : "killed", QString::fromUtf8(first.readAll()))));
        QVERIFY2(tookTheStore(second.processId(), QStringLiteral("Lorvendale")), second.readAll().constData());
        quit(second);
    }

    // The main program ends without handing the diary over: the agent that runs always takes it.
    void theAgentTakesTheDiaryBackAfterTheMainProgramCrashed()
    {
        QProcess main;
        const qint64 launched = startHolderWithItsAgent(main);
        QVERIFY(launched > 0);
        const qint64 mainPid = main.processId();
        ::kill(pid_t(mainPid), SIGKILL);
        QVERIFY(main.waitForFinished(30000));
        QVERIFY(waitForNote(launched, QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), mainPid)));
        QVERIFY(tookTheStore(launched, QStringLiteral("LorvendaleAgent")));
        quit(launched);
    }

    void aSecondCopyEndsTheFirstButNoProgramOfAnotherFolder()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        // A program of the same name from another folder, as another build of it would be.
        const QString stranger = m_folder.filePath(QStringLiteral("elsewhere/Lorvendale"));
        QVERIFY(QDir().mkpath(QFileInfo(stranger).absolutePath()));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), stranger));
        QProcess other;
        start(other, stranger, {QStringLiteral("300")});

        QProcess first;
        start(first, mainPath());
        const qint64 firstPid = first.processId();
        QVERIFY(tookTheStore(firstPid, QStringLiteral("Lorvendale")));
        QProcess second;
        start(second, mainPath());
        QVERIFY(first.waitForFinished(30000));
        // The first saved and let go as it ended.
        QVERIFY(notesOf(firstPid).contains(QStringLiteral("stopped")));
        QVERIFY(waitForNote(second.processId(), QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), firstPid)));
        QCOMPARE(other.state(), QProcess::Running);
        quit(second);
        other.kill();
        QVERIFY(other.waitForFinished());
    }

    // A copy of another login of the same user (another session bus) is none of ours to end.
    void aStartLeavesTheCopiesOfAnotherSessionAlone()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        QProcess otherSession;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/another-login/bus"));
        otherSession.setProcessEnvironment(environment);
        // It is refused the diary (held by the first program here); it runs on regardless.
        QProcess mine;
        start(mine, mainPath());
        QVERIFY(tookTheStore(mine.processId(), QStringLiteral("Lorvendale")));
        start(otherSession, mainPath());
        QByteArray said;
        QVERIFY2(waitForOutput(otherSession, said, "The diary is in use by another program."), said.constData());

        // A new copy here ends only the copy of this session.
        QProcess newer;
        start(newer, mainPath());
        QVERIFY(mine.waitForFinished(30000));
        QVERIFY(tookTheStore(newer.processId(), QStringLiteral("Lorvendale")));
        QCOMPARE(otherSession.state(), QProcess::Running);
        quit(newer);
        quit(otherSession);
    }

    // The main program of another login (its own home and bus) neither holds this session's diary
    // nor hears its requests: an agent started here takes its own diary all the same.
    void theMainProgramOfAnotherSessionLeavesTheAgentItsDiary()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        QTemporaryDir otherHome;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/another-login/bus"));
        // A diary of its own; the settings stay shared, so that it runs without an agent too.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), otherHome.path());
        QProcess otherSession;
        otherSession.setProcessEnvironment(environment);
        start(otherSession, mainPath());
        QVERIFY2(tookTheStore(otherSession.processId(), QStringLiteral("Lorvendale")), otherSession.readAll().constData());

        QProcess agent;
        start(agent, agentPath());
        QVERIFY2(tookTheStore(agent.processId(), QStringLiteral("LorvendaleAgent")), agent.readAll().constData());
        QCOMPARE(otherSession.state(), QProcess::Running);
        quit(agent);
        quit(otherSession);
    }

    // Either program, busy with a large calendar, ends within two seconds of SIGTERM and leaves
    // the diary sound, with what it stored so far.
    void aProgramBusyWithALargeCalendarEndsAtOnce_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("the main program") << QStringLiteral("Lorvendale");
        QTest::newRow("the agent") << QStringLiteral("LorvendaleAgent");
    }
    void aProgramBusyWithALargeCalendarEndsAtOnce()
    {
        QFETCH(QString, program);
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        writeLargeCalendar(100000);
        QProcess busy;
        start(busy, programPath(program));
        const qint64 pid = busy.processId();
        QVERIFY2(tookTheStore(pid, program), busy.readAll().constData());
        // Its first events are in: it reads and writes the others.
        QVERIFY(QTest::qWaitFor([] { return storedCalendarEvents().value_or(0) > 0; }, 60000));
        const testsupport::TerminationOutcome outcome = testsupport::terminateWithin(busy);
        QVERIFY2(outcome.endedCleanly(), qPrintable(outcome.description()));
        QVERIFY(notesOf(pid).contains(QStringLiteral("stopped")));
        QCOMPARE(integrityOfStore(), QStringLiteral("ok"));
        const std::optional<qint64> stored = storedCalendarEvents();
        QVERIFY(stored && *stored > 0 && *stored < 100000);
        QFile::remove(sys::StandardLocations::applicationSupportDirectory() + QStringLiteral("/calendars/large.ics"));
    }

    void aStoreMovedIntoTheTrashEndsTheMainProgram()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        QProcess main;
        start(main, mainPath());
        QVERIFY(tookTheStore(main.processId(), QStringLiteral("Lorvendale")));
        const QString trash = m_folder.filePath(QStringLiteral("Trash/files"));
        QVERIFY(QDir().mkpath(trash));
        QVERIFY(QDir().rename(DiaryDatabaseController::databasePath(), trash + QStringLiteral("/Database.noindex")));
        QVERIFY(main.waitForFinished(30000));
        QCOMPARE(main.exitStatus(), QProcess::NormalExit);
        QCOMPARE(main.exitCode(), 0);
        QVERIFY(main.readAll().contains("terminate myself"));
    }

    void anOldStorageFileThatCannotBeConvertedKeepsTheDiary()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        const QString storeFile = QDir(DiaryDatabaseController::databasePath()).filePath(QStringLiteral("Store.data"));
        QDir().mkpath(DiaryDatabaseController::databasePath());
        QFile diary(storeFile);
        QVERIFY(diary.open(QIODevice::WriteOnly));
        diary.write("the current diary");
        diary.close();
        QFile old(QDir(ApplicationSupportDirectory::path()).filePath(OldStorageConversion::oldStorageFileName));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();

        QProcess main;
        start(main, mainPath());
        // The user is told in an alert; the logout that ends the program keeps its failure status.
        QByteArray said;
        QVERIFY2(waitForOutput(main, said, "cannot be converted on this system"), said.constData());
        quit(main, 1);
        QVERIFY(diary.open(QIODevice::ReadOnly));
        QCOMPARE(diary.readAll(), QByteArray("the current diary"));
        QVERIFY(notes().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(ProgramsTest)
#include "tst_programs.moc"
