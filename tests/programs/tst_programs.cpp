#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/application/OldStorageConversion.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/system/LoginItems.h"
#include "platform/system/ProcessList.h"
#include "platform/system/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Both programs as they are built, on the private session bus, handing the diary over: each
// marks the diary when it takes the store and notes the marks it finds.
class ProgramsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    ConfigurationNode m_general{AgentUsage::nodeKey};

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

    // Ends the main program as the user's logout would, and waits for it.
    static void quit(QProcess& main)
    {
        ::kill(pid_t(main.processId()), SIGTERM);
        QVERIFY(main.waitForFinished(30000));
        QCOMPARE(main.exitStatus(), QProcess::NormalExit);
        QCOMPARE(main.exitCode(), 0);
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
        start(main, mainPath());
        const qint64 mainPid = main.processId();
        QVERIFY(tookTheStore(mainPid, QStringLiteral("Lorvendale")));
        QTRY_COMPARE_WITH_TIMEOUT(running(agentPath()).size(), 1, 20000);
        const qint64 agentPid = running(agentPath()).first();
        QTest::qWait(1000);
        QVERIFY(notesOf(agentPid).isEmpty());
        quit(main);
        QVERIFY(waitUntilGone(agentPid));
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
    }

    void aSecondHolderIsRefusedByTheStoresLock()
    {
        QProcess main;
        start(main, mainPath());
        const qint64 mainPid = main.processId();
        QVERIFY(tookTheStore(mainPid, QStringLiteral("Lorvendale")));

        // An agent told to take the store while the main program holds it.
        QProcess intruder;
        start(intruder, agentPath(), {QStringLiteral("-db"), QStringLiteral("connect")});
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += intruder.readAll()).contains("unable to load database: The diary is in use by another program."), said.constData(), 30000);
        QVERIFY(notesOf(intruder.processId()).isEmpty());
        QCOMPARE(intruder.state(), QProcess::Running);

        // At quit the store goes to it after all.
        quit(main);
        QVERIFY(waitForNote(intruder.processId(), QStringLiteral("sees ") + markOf(QStringLiteral("Lorvendale"), mainPid)));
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
        QVERIFY(main.waitForFinished(30000));
        QCOMPARE(main.exitCode(), 1);
        const QByteArray output = main.readAll();
        QVERIFY2(output.contains("cannot be converted on this system"), output.constData());
        QVERIFY(diary.open(QIODevice::ReadOnly));
        QCOMPARE(diary.readAll(), QByteArray("the current diary"));
        QVERIFY(notes().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(ProgramsTest)
#include "tst_programs.moc"
