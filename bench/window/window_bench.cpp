// The real program as its user meets it: launched in a window on a private copy of the ten-year
// diary, then switched from day to day with the keyboard, timed from X events by xwatch (map,
// first pixels drawn, drawing settled), nothing of the program changed. Run it under an X
// server with a window manager and a session bus of its own: bench/window/run-window-bench.
// The diary the rounds copy has its full-text indexes, as a user's has; they are built once at
// the start of a run, which takes a minute or so.
//
//   bench_window [--rounds N] [--switches K] [--key KEYSPEC] [--first-day YYYY-MM-DD] [--compare DIR]
//
// Each round launches the program once on a fresh copy and makes K switches; the figures are
// medians and 95th percentiles over all rounds, with the load average of the machine. With
// --compare, the programs of another build's folder take their turn in every round.
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "BenchSamples.h"
#include "SharedBenchDiary.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/foundation/Exception.h"
#include "platform/system/ProcessList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

constexpr int launchTimeoutMs = 60000;
constexpr int quietMs = 1500;
constexpr int switchQuietMs = 500;
constexpr int switchTimeoutMs = 5000;
constexpr int endTimeoutMs = 30000;

const char* const homeVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"};

// The platform plugin the programs were given, before the benchmark chose none for itself.
QByteArray& givenPlatform()
{
    static QByteArray platform;
    return platform;
}

double realtimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

using benchdiary::percentile;

// The environment of a round: every folder the program uses lies in the round's home.
QProcessEnvironment roundEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : homeVariables)
        environment.insert(QString::fromLatin1(variable), home);
    // The media framework's list of its plug-ins is shared by the rounds of a run, as a user's
    // cache keeps it from one launch to the next: made anew in every round, it held up each
    // launch that meets a camera box while the plug-ins were looked through.
    environment.insert(QStringLiteral("GST_REGISTRY_1_0"), QFileInfo(home).absolutePath() + QStringLiteral("/media-registry.bin"));
    // The benchmark's own process draws nowhere; the program shows its window on the display.
    const QByteArray& platform = givenPlatform();
    if (platform.isEmpty())
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(platform));
    return environment;
}

// What one run of xwatch printed: its first time for each event, and the rest of that line.
class XwatchReport {
public:
    void read(const QByteArray& output)
    {
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() < 2 || m_times.contains(QString::fromLatin1(fields.first())))
                continue;
            bool ok = false;
            const double time = fields.at(1).toDouble(&ok);
            if (!ok)
                continue;
            m_times.insert(QString::fromLatin1(fields.first()), time);
            m_rests.insert(QString::fromLatin1(fields.first()), QString::fromLatin1(fields.mid(2).join(' ')));
        }
    }
    std::optional<double> time(const QString& event) const
    {
        const auto found = m_times.constFind(event);
        return found == m_times.constEnd() ? std::nullopt : std::optional<double>(*found);
    }
    QString rest(const QString& event) const { return m_rests.value(event); }
    QString text() const
    {
        QStringList lines;
        for (auto it = m_times.cbegin(); it != m_times.cend(); ++it)
            lines.append(QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value(), 0, 'f', 6).arg(m_rests.value(it.key())));
        return lines.join(QLatin1Char('\n'));
    }

private:
    QHash<QString, double> m_times;
    QHash<QString, QString> m_rests;
};

// xwatch counts the main window only from this width on (not the progress window), and times a
// switch from the key on, since the program's title does not change with the day.
void setXwatchEnvironment(QProcess& watch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XWATCH_NOTITLE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XWATCH_MINW"), QStringLiteral("600"));
    watch.setProcessEnvironment(environment);
}

// Runs xwatch to its end.
XwatchReport runXwatch(const QString& xwatch, const QStringList& arguments, int timeoutMs)
{
    QProcess watch;
    setXwatchEnvironment(watch);
    watch.setProgram(xwatch);
    watch.setArguments(arguments);
    watch.start();
    watch.waitForFinished(timeoutMs);
    XwatchReport report;
    report.read(watch.readAllStandardOutput());
    return report;
}

struct RoundFigures {
    std::optional<double> mapped, firstPaint, settled;
    QList<double> switchFirstPaint, switchSettled;
    QString load;
};

class WindowBench {
public:
    WindowBench(QString program, QString agent, QString xwatch, QString indexedDiary, QString key, int switches, QStringList focusClick)
        : m_program(std::move(program))
        , m_agent(std::move(agent))
        , m_xwatch(std::move(xwatch))
        , m_indexedDiary(std::move(indexedDiary))
        , m_key(std::move(key))
        , m_switches(switches)
        , m_focusClick(std::move(focusClick))
    {
    }

    std::optional<RoundFigures> runRound(const QString& home, const QString& firstDay);

private:
    bool prepareHome(const QString& home, const QString& firstDay);
    void endAgentsOf(const QString& home);

    QString m_program;
    QString m_agent;
    QString m_xwatch;
    QString m_indexedDiary;
    QString m_key;
    int m_switches;
    // Where in the window to click before the switches (x, y), or nowhere.
    QStringList m_focusClick;
};

// Runs this program in one of its helper modes, with every folder in the home, to its end.
bool runHelper(const QString& home, const QStringList& arguments, int timeoutMs)
{
    QProcess helper;
    QProcessEnvironment environment = roundEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(benchdiary::SharedBenchDiary::cacheVariable), QFileInfo(benchdiary::SharedBenchDiary::cacheFolder()).path());
    helper.setProcessEnvironment(environment);
    helper.setProgram(QCoreApplication::applicationFilePath());
    helper.setArguments(arguments);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.setStandardOutputFile(QProcess::nullDevice());
    helper.start();
    return helper.waitForFinished(timeoutMs) && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
}

bool WindowBench::prepareHome(const QString& home, const QString& firstDay)
{
    // In a process of its own, so that the settings land in this round's home.
    return runHelper(home, {QStringLiteral("--prepare"), m_indexedDiary, firstDay}, 120000);
}

void WindowBench::endAgentsOf(const QString& home)
{
    // The agent that took the diary back when the program quit: ours, found by the round's home.
    const QString agent = QFileInfo(m_agent).canonicalFilePath();
    for (const sys::ProcessRecord& record : sys::ProcessList::ownProcesses()) {
        if (record.executablePath != agent)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(record.pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(QByteArray("HOME=") + home.toLocal8Bit()))
            continue;
        ::kill(pid_t(record.pid), SIGTERM);
        sys::ProcessList::waitForProcessTermination(record.pid, 10.0);
    }
}

std::optional<RoundFigures> WindowBench::runRound(const QString& home, const QString& firstDay)
{
    RoundFigures figures;
    figures.load = loadAverage();
    if (!prepareHome(home, firstDay)) {
        std::fprintf(stderr, "the round's home could not be prepared\n");
        return std::nullopt;
    }

    QProcess watch;
    setXwatchEnvironment(watch);
    watch.setProgram(m_xwatch);
    watch.setArguments({QStringLiteral("launch"), QStringLiteral("Lorvendale"), QStringLiteral("Lorvendale"), QString::number(quietMs), QString::number(launchTimeoutMs)});
    watch.start();
    QByteArray watched;
    while (!watched.contains("ready") && watch.waitForReadyRead(10000))
        watched += watch.readAllStandardOutput();
    if (!watched.contains("ready")) {
        std::fprintf(stderr, "xwatch did not start\n");
        return std::nullopt;
    }
    QProcess program;
    program.setProcessEnvironment(roundEnvironment(home));
    program.setProgram(m_program);
    program.setStandardOutputFile(home + QStringLiteral("/program.log"));
    program.setStandardErrorFile(home + QStringLiteral("/program.log"), QIODevice::Append);
    const double launched = realtimeNow();
    program.start();
    watch.waitForFinished(launchTimeoutMs + 5000);
    watched += watch.readAllStandardOutput();
    XwatchReport launch;
    launch.read(watched);
    const QString window = launch.rest(QStringLiteral("map")).section(QLatin1Char(' '), 0, 0);
    const auto since = [launched](std::optional<double> time) { return time ? std::optional<double>((*time - launched) * 1000) : std::nullopt; };
    figures.mapped = since(launch.time(QStringLiteral("map")));
    figures.firstPaint = since(launch.time(QStringLiteral("paint1")));
    figures.settled = since(launch.time(QStringLiteral("settled")));

    if (!window.isEmpty()) {
        // The keyboard focus goes to the calendars, as a user who switches days with the keys
        // has it: a click on the day shown, which leaves it selected. In the text a key that
        // switches days moves the caret by a word instead.
        if (!m_focusClick.isEmpty()) {
            runXwatch(m_xwatch, QStringList{QStringLiteral("click"), window} + m_focusClick, 10000);
            runXwatch(m_xwatch, {QStringLiteral("key"), window, QStringLiteral("shift"), QString::number(switchQuietMs), QString::number(switchQuietMs)},
                      switchQuietMs + 5000);
        }
        for (int i = 0; i < m_switches; ++i) {
            const XwatchReport key = runXwatch(m_xwatch, {QStringLiteral("key"), window, m_key, QString::number(switchQuietMs), QString::number(switchTimeoutMs)},
                                               switchTimeoutMs + 5000);
            const std::optional<double> sent = key.time(QStringLiteral("sent"));
            const std::optional<double> painted = key.time(QStringLiteral("paint_after_title"));
            const std::optional<double> settled = key.time(QStringLiteral("settled"));
            if (sent && painted && settled) {
                figures.switchFirstPaint.append((*painted - *sent) * 1000);
                figures.switchSettled.append((*settled - *sent) * 1000);
            } else {
                std::fprintf(stderr, "switch %d was not seen; xwatch saw:\n%s\n", i + 1, qPrintable(key.text()));
            }
        }
        runXwatch(m_xwatch, {QStringLiteral("close"), window}, 10000);
    }
    if (!program.waitForFinished(endTimeoutMs)) {
        program.terminate();
        if (!program.waitForFinished(endTimeoutMs))
            program.kill();
        program.waitForFinished();
    }
    endAgentsOf(home);
    if (figures.switchSettled.size() < m_switches) {
        QFile log(home + QStringLiteral("/program.log"));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "not every switch was seen; the program said:\n%s\n", log.readAll().right(3000).constData());
    }
    if (!figures.firstPaint) {
        std::fprintf(stderr, "the window was not drawn; xwatch saw:\n%s\nthe program said:\n", watched.constData());
        QFile log(home + QStringLiteral("/program.log"));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", log.readAll().right(4000).constData());
        return std::nullopt;
    }
    return figures;
}

// Makes the home of a round (the environment points every folder at it): the copy of the diary
// where the program looks for it, and the settings of a user who has seen the welcome screen
// and left the diary on the given day.
int prepare(const QString& indexedDiary, const QString& firstDay)
{
    const QDateTime day(QDate::fromString(firstDay, Qt::ISODate), QTime(0, 0), Qt::UTC);
    if (!day.isValid()) {
        std::fprintf(stderr, "no day %s\n", qPrintable(firstDay));
        return 2;
    }
    try {
        const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lorvendale");
        QDir().mkpath(support);
        benchdiary::SharedBenchDiary::copyOfDiary(indexedDiary, support + QStringLiteral("/Database.noindex"));
    } catch (const foundation::Exception& exception) {
        std::fprintf(stderr, "%s\n", qPrintable(exception.description()));
        return 1;
    }
    // A user who has launched before: the sweeps of leaked files and objects, due once, are done.
    ConfigurationNode database(DiaryDatabaseController::configurationKey);
    database.setValue(DateAdditions::currentDiaryDate(), DiaryDatabaseController::lastDeleteLeakedFilesDateKey);
    database.setValue(DateAdditions::currentDiaryDate(), DiaryDatabaseController::lastCollectLeakedObjectsDateKey);
    ConfigurationNode application(DiaryAppDelegate::applicationConfigurationKey);
    application.setValue(false, DiaryAppDelegate::showWelcomeScreenKey);
    ConfigurationNode general(AgentUsage::nodeKey);
    general.setValue(false, SelectionViewController::showCurrentDayAtStartupKey);
    ConfigurationNode selection(SelectionViewController::configurationKey);
    selection.setValue(day, SelectionViewController::selectionKey);
    return 0;
}

// The ten-year diary with its six indexes built and their numbers saved in the store, as a
// user's diary is: the generated diary has none, and a program that opens it builds them all.
int buildIndexedDiary(const QString& directory)
{
    try {
        benchdiary::BenchDiaryCopy diary(directory);
        SearchEngine engine;
        engine.initWithPath(diary.directory(), &diary.context());
        while (engine.isRebuildingIndexes() || engine.rebuildProgress() < 1.0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The numbers of the new documents reach the store on the main thread.
        QCoreApplication::processEvents();
        if (!ContextAdditions::save(diary.context()))
            return 1;
        engine.dispose();
    } catch (const foundation::Exception& exception) {
        std::fprintf(stderr, "%s\n", qPrintable(exception.description()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The helpers run with every folder in a home their caller chose (runHelper).
    if (argc == 4 && QByteArray(argv[1]) == "--prepare") {
        QGuiApplication application(argc, argv);
        return prepare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3 && QByteArray(argv[1]) == "--build-indexed-diary") {
        // Rich text entries are read with the fonts of a GUI application.
        QGuiApplication application(argc, argv);
        return buildIndexedDiary(QString::fromLocal8Bit(argv[2]));
    }

    givenPlatform() = qgetenv("QT_QPA_PLATFORM");
    BenchEnvironment environment;
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times launch and day switch of the program in a window, from X events."));
    parser.addHelpOption();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Launches (5)."), QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption switches(QStringLiteral("switches"), QStringLiteral("Day switches per launch (10)."), QStringLiteral("K"), QStringLiteral("10"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The key of a switch (alt+Left, the previous day)."), QStringLiteral("KEYSPEC"),
                                 QStringLiteral("alt+Left"));
    // Switches back from here cross from one month into the one before.
    const QCommandLineOption firstDay(QStringLiteral("first-day"), QStringLiteral("The day shown at the launch (2019-12-05)."), QStringLiteral("YYYY-MM-DD"),
                                      QStringLiteral("2019-12-05"));
    const QCommandLineOption compare(QStringLiteral("compare"), QStringLiteral("Another build's program folder, measured in turn with this one."),
                                     QStringLiteral("DIR"));
    // The day shown at the launch in the bottom calendar of the window as it first opens.
    const QCommandLineOption focusClick(QStringLiteral("focus-click"),
                                        QStringLiteral("Where to click in the window before the switches, to give the calendars the keys (100,117; none)."),
                                        QStringLiteral("X,Y"), QStringLiteral("100,117"));
    parser.addOptions({rounds, switches, key, firstDay, compare, focusClick});
    parser.process(application);
    if (BenchEnvironment::originalVariable("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "no X display: run bench/window/run-window-bench\n");
        return 2;
    }

    try {
        benchdiary::SharedBenchDiary::tenYearDiary();
    } catch (const foundation::Exception& exception) {
        std::fprintf(stderr, "%s\n", qPrintable(exception.description()));
        return 1;
    }
    // This build's program, and another build's beside it when asked, round by round in turn.
    QStringList folders{QCoreApplication::applicationDirPath()};
    if (parser.isSet(compare))
        folders.append(QDir(parser.value(compare)).absolutePath());
    struct Series {
        QList<double> mapped, firstPaint, settled, switchFirstPaint, switchSettled;
    };
    QList<Series> series(folders.size());
    QStringList loads;
    const QString xwatch = QCoreApplication::applicationDirPath() + QStringLiteral("/xwatch");
    const QString indexedDiary = environment.homePath() + QStringLiteral("/indexed/Database.noindex");
    std::fprintf(stderr, "building the indexes of the diary the rounds copy ...\n");
    QDir().mkpath(environment.homePath() + QStringLiteral("/indexed"));
    if (!runHelper(environment.homePath() + QStringLiteral("/indexed"), {QStringLiteral("--build-indexed-diary"), indexedDiary}, 30 * 60 * 1000)) {
        std::fprintf(stderr, "the indexes could not be built\n");
        return 1;
    }
    const int roundCount = parser.value(rounds).toInt();
    for (int round = 1; round <= roundCount; ++round) {
        for (qsizetype which = 0; which < folders.size(); ++which) {
            const QString& folder = folders.at(which);
            const QStringList click = parser.value(focusClick) == QLatin1String("none") ? QStringList() : parser.value(focusClick).split(QLatin1Char(','));
            WindowBench bench(folder + QStringLiteral("/Lorvendale"), folder + QStringLiteral("/LorvendaleAgent"), xwatch, indexedDiary, parser.value(key),
                              parser.value(switches).toInt(), click);
            const QString home = environment.homePath() + QStringLiteral("/round-%1-%2").arg(round).arg(which);
            QDir().mkpath(home);
            const std::optional<RoundFigures> figures = bench.runRound(home, parser.value(firstDay));
            if (!figures)
                return 1;
            std::printf("round %d, %s (load %s): map %.0f ms, first paint %.0f ms, settled %.0f ms; switches: first paint median %.1f ms, drawn median %.1f ms\n",
                        round, qPrintable(folder), qPrintable(figures->load), figures->mapped.value_or(-1), figures->firstPaint.value_or(-1),
                        figures->settled.value_or(-1), percentile(figures->switchFirstPaint, 0.5), percentile(figures->switchSettled, 0.5));
            std::fflush(stdout);
            loads.append(figures->load);
            Series& figuresOf = series[which];
            if (figures->mapped)
                figuresOf.mapped.append(*figures->mapped);
            figuresOf.firstPaint.append(*figures->firstPaint);
            if (figures->settled)
                figuresOf.settled.append(*figures->settled);
            figuresOf.switchFirstPaint += figures->switchFirstPaint;
            figuresOf.switchSettled += figures->switchSettled;
        }
    }
    for (qsizetype which = 0; which < folders.size(); ++which) {
        const Series& each = series.at(which);
        std::printf("%s\n", qPrintable(folders.at(which)));
        std::printf("  launch -> window mapped:        median %.0f ms, p95 %.0f ms (%lld launches)\n", percentile(each.mapped, 0.5), percentile(each.mapped, 0.95),
                    qlonglong(each.mapped.size()));
        std::printf("  launch -> first paint:          median %.0f ms, p95 %.0f ms\n", percentile(each.firstPaint, 0.5), percentile(each.firstPaint, 0.95));
        std::printf("  launch -> drawing settled:      median %.0f ms, p95 %.0f ms\n", percentile(each.settled, 0.5), percentile(each.settled, 0.95));
        std::printf("  day switch, key -> first paint: median %.1f ms, p95 %.1f ms (%lld switches)\n", percentile(each.switchFirstPaint, 0.5),
                    percentile(each.switchFirstPaint, 0.95), qlonglong(each.switchFirstPaint.size()));
        std::printf("  day switch, key -> page drawn:  median %.1f ms, p95 %.1f ms\n", percentile(each.switchSettled, 0.5), percentile(each.switchSettled, 0.95));
    }
    std::printf("load average at the rounds' starts: %s\n", qPrintable(loads.join(QStringLiteral(" | "))));
    return 0;
}
