#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/archive/ArchivePackage.h"
#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/export/FileExportStream.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Element.h"
#include "Core/model/TextElement.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/appkit/AttributedText.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace exchangetest;

namespace {

// How the stand-in exporters of the tests behave; reset by each test.
struct StandInBehaviour {
    int failOnDay = 0;
    int dayCount = 0;
    int begun = 0;
    int ended = 0;
};
StandInBehaviour behaviour;

// Fails on the configured day, with its own error.
class FailingExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE FailingExporter() = default;
    void beginExport() override { ++behaviour.begun; }
    void endExport() override { ++behaviour.ended; }
    bool exportElement(Element*, xml::Element, QList<ExporterFile>&, foundation::Error* error) override
    {
        if (++behaviour.dayCount != behaviour.failOnDay)
            return true;
        *error = ErrorAdditions::errorWithDescription(QStringLiteral("the weather went wrong"));
        return false;
    }
};

class RaisingExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE RaisingExporter() = default;
    bool exportElement(Element*, xml::Element, QList<ExporterFile>&, foundation::Error*) override
    {
        throw foundation::Exception(QStringLiteral("NSInternalInconsistencyException"), QStringLiteral("the music stopped"));
    }
};

// Sends a file along that is no longer there by the time it is written.
class VanishingFileExporter : public ElementExporter {
    Q_OBJECT
public:
    Q_INVOKABLE VanishingFileExporter() = default;
    bool exportElement(Element*, xml::Element node, QList<ExporterFile>& files, foundation::Error*) override
    {
        files.append(ExporterFile::withPath(QDir::temp().filePath(QStringLiteral("gone.emlx"))));
        node.setAttribute(ArchivePackage::fileIDAttribute, files.last().globalID());
        return true;
    }
};

// Cancels the export at its first progress report, while a day is being written.
class CancellingRecorder : public ExportRecorder {
public:
    Exporter* exporter = nullptr;
    void exporterProceeded(Exporter& running, double fraction, const QDateTime& date) override
    {
        ExportRecorder::exporterProceeded(running, fraction, date);
        if (exporter)
            std::exchange(exporter, nullptr)->cancel();
    }
};

QByteArray bytesOf(int size, char fill)
{
    return QByteArray(size, fill);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ArchiveExportTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ExchangeTestFixture> m_test;

    Diary* diary() const { return m_test->diary().diary(); }
    QString archivePath() const { return m_test->path(QStringLiteral("Backup.lorvendale-archive")); }

    // Three days of the chosen kinds, one with only an unchosen kind, in date order.
    void fillDiary()
    {
        Day* yearsEnd = dayOf(diary(), 2010, 12, 31);
        setText(yearsEnd, QStringLiteral("The year's last day."));
        setFeeling(yearsEnd, 1);
        addPicture(yearsEnd, PictureKind::photo(), diarytest::utc(2010, 12, 31, 12), bytesOf(3000, 'p'), bytesOf(300, 't'), 0, QStringLiteral("Beach"));
        Day* newYear = dayOf(diary(), 2011, 1, 1);
        addPicture(newYear, PictureKind::cameraImage(), diarytest::utc(2011, 1, 1, 9, 30), bytesOf(2000, 'c'), bytesOf(200, 'u'));
        addPicture(newYear, PictureKind::screenCapture(), diarytest::utc(2011, 1, 1, 10), bytesOf(4000, 's'), bytesOf(400, 'v'));
        dayOf(diary(), 2011, 1, 2)->weatherElement();
        // A text element that holds nothing is still exported.
        dayOf(diary(), 2011, 1, 3)->textElement();
        QVERIFY(m_test->diary().save());
    }

    void makeOldArchive()
    {
        writeDay(makeArchive(m_test->path(), QStringLiteral("Backup.lorvendale-archive")), QStringLiteral("1999.01.01"),
                 "<Day><Element id=\"Feeling\"><Feeling value=\"2\"/></Element></Day>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerExchangeClasses();
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("WeatherExporter"), &FailingExporter::staticMetaObject);
        registry.registerClass(QStringLiteral("MusicExporter"), &RaisingExporter::staticMetaObject);
        registry.registerClass(QStringLiteral("NewsExporter"), &VanishingFileExporter::staticMetaObject);
        registry.unregisterClass(QStringLiteral("CalendarExporter"));
    }

    void init()
    {
        behaviour = {};
        m_test = std::make_unique<ExchangeTestFixture>();
    }

    void cleanup()
    {
        m_test.reset();
    }

    void writesOneFolderPerDayWithItsDocumentAndFiles()
    {
        fillDiary();
        const ExportResult result = exportDiary(diary(), archivePath(), kinds({"Text", "Feeling", "Photo", "CameraImage", "ScreenCapture"}));
        QVERIFY2(result.succeeded, qPrintable(result.failure.description()));
        QCOMPARE(result.outcomes, 1);
        QCOMPARE(result.fractions.last(), 1.0);
        QVERIFY(std::is_sorted(result.fractions.cbegin(), result.fractions.cend()));
        QVERIFY(hiddenEntriesBeside(archivePath()).isEmpty());

        const QStringList folders = QDir(archivePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(folders, (QStringList{"2010.12.31", "2011.01.01", "2011.01.03"}));
        QMap<QString, int> kindCounts;
        for (const QString& folder : folders) {
            const QDir day(QDir(archivePath()).filePath(folder));
            const auto document = xml::Document::read(readFile(day.filePath(QStringLiteral("info.xml"))), xml::Document::Reading::Strict);
            QVERIFY(document);
            QVERIFY(document->root().isNamed(QStringLiteral("Day")));
            QSet<QString> referenced;
            for (const xml::Element& element : document->root().children(QStringLiteral("Element"))) {
                const QString id = element.attribute(QStringLiteral("id")).value_or(QString());
                ++kindCounts[id];
                if (id == QStringLiteral("Text"))
                    referenced.insert(element.attribute(QStringLiteral("fileID")).value() + QStringLiteral(".rtf"));
                for (const xml::Element& images : element.children(QStringLiteral("Images"))) {
                    for (const xml::Element& image : images.children(QStringLiteral("Image"))) {
                        for (const QString& attribute : {QStringLiteral("fileID"), QStringLiteral("thumbnailFileID")}) {
                            const QString id = image.attribute(attribute).value();
                            const QStringList named = day.entryList(QStringList{id + QStringLiteral(".*")});
                            QCOMPARE(named.size(), 1);
                            referenced.insert(named.first());
                        }
                    }
                }
            }
            QStringList onDisk = day.entryList(QDir::Files | QDir::Hidden);
            onDisk.removeOne(QStringLiteral("info.xml"));
            QCOMPARE(QSet<QString>(onDisk.cbegin(), onDisk.cend()), referenced);
        }
        QCOMPARE(kindCounts, (QMap<QString, int>{{"Text", 2}, {"Feeling", 1}, {"Photo", 1}, {"CameraImage", 1}, {"ScreenCapture", 1}}));

        // The files go as they are stored, with their stored extensions; the empty text as the
        // rich text of an empty text.
        const QDir yearsEnd(QDir(archivePath()).filePath(QStringLiteral("2010.12.31")));
        QCOMPARE(readFile(yearsEnd.filePath(yearsEnd.entryList({"*.png"}).value(0))), bytesOf(3000, 'p'));
        QCOMPARE(readFile(yearsEnd.filePath(yearsEnd.entryList({"*.jpeg"}).value(0))), bytesOf(300, 't'));
        const QDir emptyText(QDir(archivePath()).filePath(QStringLiteral("2011.01.03")));
        const auto text = appkit::AttributedText::fromRtf(readFile(emptyText.filePath(emptyText.entryList({"*.rtf"}).value(0))));
        QVERIFY(text && text->isEmpty());
    }

    void emptyRunsWriteAnEmptyArchive_data()
    {
        QTest::addColumn<QStringList>("kindIDs");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QList<double>>("fractions");
        QTest::newRow("no kind chosen") << QStringList() << QDateTime() << QList<double>{0.25, 0.5, 0.75, 1.0};
        QTest::newRow("period without days") << QStringList{"Text"} << diarytest::utc(2020, 1, 1) << QList<double>();
    }
    void emptyRunsWriteAnEmptyArchive()
    {
        QFETCH(QStringList, kindIDs);
        QFETCH(QDateTime, from);
        QFETCH(QList<double>, fractions);
        fillDiary();
        const ExportResult result = exportDiary(diary(), archivePath(), kinds(kindIDs), from);
        QVERIFY(result.succeeded);
        QCOMPARE(result.fractions, fractions);
        QVERIFY(QFileInfo(archivePath()).isDir());
        QCOMPARE(treeOf(archivePath()), QStringList());
    }

    void theFirstFailingDayEndsTheExport_data()
    {
        QTest::addColumn<QString>("kindID");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("cause");
        QTest::newRow("exporter fails") << "Weather" << "the weather went wrong" << QString();
        QTest::newRow("exporter raises") << "Music" << "Music could not be exported." << "the music stopped";
        QTest::newRow("file vanished") << "News" << "could not be written" << "no longer exists";
        QTest::newRow("no exporter") << "Calendar" << "The export of Calendar could not be prepared." << "There is no exporter";
    }
    void theFirstFailingDayEndsTheExport()
    {
        QFETCH(QString, kindID);
        QFETCH(QString, description);
        QFETCH(QString, cause);
        behaviour.failOnDay = 3;
        for (int day = 1; day <= 4; ++day) {
            Day* diaryDay = dayOf(diary(), 2011, 3, day);
            diaryDay->elementOfClass(*kind(kindID)->managedObjectClass());
            setText(diaryDay, QStringLiteral("Day %1").arg(day));
        }
        QVERIFY(m_test->diary().save());
        makeOldArchive();
        const QStringList before = treeOf(archivePath());

        const ExportResult result = exportDiary(diary(), archivePath(), kinds({"Text", kindID}));
        QCOMPARE(result.outcomes, 1);
        QVERIFY(!result.succeeded);
        QVERIFY2(result.failure.localizedDescription().contains(description), qPrintable(result.failure.localizedDescription()));
        const QString recursive = ErrorAdditions::recursiveDescription(result.failure, true, false);
        QVERIFY2(recursive.contains(cause), qPrintable(recursive));
        // The archive that was there is as it was, and nothing of the failed one is left.
        QCOMPARE(treeOf(archivePath()), before);
        QVERIFY(hiddenEntriesBeside(archivePath()).isEmpty());
        QCOMPARE(behaviour.begun, behaviour.ended);
        if (kindID == QStringLiteral("Weather"))
            QCOMPARE(behaviour.dayCount, 3);
    }

    void anOldArchiveIsReplacedBySuccess()
    {
        fillDiary();
        makeOldArchive();
        const ExportResult result = exportDiary(diary(), archivePath(), kinds({"Text", "Feeling"}));
        QVERIFY2(result.succeeded, qPrintable(result.failure.description()));
        QCOMPARE(QDir(archivePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"2010.12.31", "2011.01.03"}));
        QVERIFY(hiddenEntriesBeside(archivePath()).isEmpty());
    }

    void somethingElseAtThePathIsNeverTouched_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder of other things") << true;
        QTest::newRow("file") << false;
    }
    void somethingElseAtThePathIsNeverTouched()
    {
        QFETCH(bool, folder);
        fillDiary();
        if (folder)
            writeFile(makeArchive(m_test->path(), QStringLiteral("Backup.lorvendale-archive")) + QStringLiteral("/letter.odt"), "dear");
        else
            writeFile(archivePath(), "a file of the same name");
        const QStringList before = treeOf(m_test->path());
        const ExportResult result = exportDiary(diary(), archivePath(), kinds({"Text"}));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.failure.localizedDescription(), QStringLiteral("Unable to create package."));
        QCOMPARE(treeOf(m_test->path()), before);
    }

    void aWriteThatFailsHalfWayKeepsTheOldArchive()
    {
        // The second day's picture is larger than the process may write.
        Day* first = dayOf(diary(), 2011, 5, 1);
        addPicture(first, PictureKind::photo(), diarytest::utc(2011, 5, 1, 8), bytesOf(1000, 'a'), bytesOf(100, 'b'));
        Day* second = dayOf(diary(), 2011, 5, 2);
        addPicture(second, PictureKind::photo(), diarytest::utc(2011, 5, 2, 8), bytesOf(1 << 20, 'c'), bytesOf(100, 'd'));
        QVERIFY(m_test->diary().save());
        makeOldArchive();
        const QStringList before = treeOf(archivePath());

        struct rlimit original;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = original;
        limited.rlim_cur = 256 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const ExportResult result = exportDiary(diary(), archivePath(), kinds({"Photo"}));
        setrlimit(RLIMIT_FSIZE, &original);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!result.succeeded);
        const QString recursive = ErrorAdditions::recursiveDescription(result.failure, true, false);
        QVERIFY2(recursive.contains(QStringLiteral("File too large")), qPrintable(recursive));
        QVERIFY(result.fractions.contains(0.5));
        QCOMPARE(treeOf(archivePath()), before);
        QVERIFY(hiddenEntriesBeside(archivePath()).isEmpty());
    }

    void cancelWhileADayIsWrittenLeavesNothing()
    {
        fillDiary();
        FileExportStream stream(archivePath());
        CancellingRecorder recorder;
        Exporter exporter(diary(), &stream, &recorder);
        recorder.exporter = &exporter;
        exporter.setElementInfos(kinds({"Text", "Photo"}));
        exporter.beginExport();
        QTRY_VERIFY(!exporter.isExporting());
        QCOMPARE(recorder.outcomes, 0);
        QCOMPARE(recorder.fractions.size(), 1);
        QVERIFY(stream.partialPath().isEmpty());
        files::BackgroundRemoval::waitForRemovals();
        QVERIFY(!QFileInfo::exists(archivePath()));
        QVERIFY(hiddenEntriesBeside(archivePath()).isEmpty());
    }
};

LORVENDALE_TEST_MAIN(ArchiveExportTest)
#include "tst_archiveexport.moc"
