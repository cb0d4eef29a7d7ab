// Fills a diary store with generated years of days, for benchmarks and for trying the program
// on a full diary:
//   lorvendale-gendiary [--years N] [--seed S] [--first-day YYYY-MM-DD] <store directory>
//   lorvendale-gendiary --shared
// The second form makes the ten-year diary that the benchmarks share (when it is missing or
// stale) and prints the folder it lies in.
#include "SharedBenchDiary.h"

#include "platform/foundation/Exception.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

void printCounts(const benchdiary::DiaryCounts& counts)
{
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry)
        std::printf("  %-26s %12lld\n", qPrintable(entry.key()), static_cast<long long>(entry.value()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Rich text and pictures need the fonts and images of a GUI application.
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("lorvendale-gendiary"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills a diary store with generated days."));
    parser.addHelpOption();
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years to generate (10)."), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random numbers (1)."), QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption firstDay(QStringLiteral("first-day"), QStringLiteral("The first day (2010-01-01)."), QStringLiteral("YYYY-MM-DD"),
        QStringLiteral("2010-01-01"));
    const QCommandLineOption shared(QStringLiteral("shared"),
        QStringLiteral("Make the benchmarks' ten-year diary in the cache (LORVENDALE_BENCH_CACHE, else $XDG_CACHE_HOME/lorvendale-bench) "
                       "and print its folder."));
    parser.addOptions({years, seed, firstDay, shared});
    parser.addPositionalArgument(QStringLiteral("directory"), QStringLiteral("The store directory to make."));
    parser.process(application);

    try {
        if (parser.isSet(shared)) {
            const QString diary = benchdiary::SharedBenchDiary::tenYearDiary();
            std::printf("%s\n", qPrintable(diary));
            printCounts(benchdiary::SharedBenchDiary::tenYearCounts());
            return 0;
        }

        benchdiary::DiaryGenerator::Options options;
        bool yearsRead = false;
        bool seedRead = false;
        options.years = parser.value(years).toInt(&yearsRead);
        options.seed = parser.value(seed).toULongLong(&seedRead);
        options.firstDay = QDate::fromString(parser.value(firstDay), Qt::ISODate);
        if (!yearsRead || options.years < 1 || !seedRead || !options.firstDay.isValid() || parser.positionalArguments().size() != 1) {
            std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
            return 2;
        }
        const QString directory = QDir(parser.positionalArguments().first()).absolutePath();
        if (QFileInfo::exists(directory)) {
            std::fprintf(stderr, "%s exists already: the diary is made in a new folder\n", qPrintable(directory));
            return 1;
        }

        QElapsedTimer timer;
        timer.start();
        benchdiary::DiaryCounts counts = benchdiary::DiaryGenerator::generate(directory, options, &benchdiary::SharedBenchDiary::printProgress);
        std::printf("%s: %d days in %.1f s, %.1f MB on disk\n", qPrintable(directory), benchdiary::DiaryGenerator::dayCount(options),
            timer.elapsed() / 1000.0, benchdiary::SharedBenchDiary::sizeOnDisk(directory) / 1e6);
        printCounts(counts);
        return 0;
    } catch (const foundation::Exception& exception) {
        std::fprintf(stderr, "lorvendale-gendiary: %s\n", qPrintable(exception.description()));
        return 1;
    }
}
