#include "DiaryContents.h"
#include "ExchangeFixture.h"

#include "support/TestEnvironment.h"

#include "CollectorRepeats.h"
#include "DiaryGenerator.h"

#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/CoreDatabase.h"
#include "platform/files/BackgroundRemoval.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace exchangetest;

namespace {

// A year writes thousands of files, each synced to disk; memory makes that quick where it can.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/lorvendale-archiveyear-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// A store opened as the programs open one.
class OpenDiary {
public:
    explicit OpenDiary(const QString& directory) : m_database(std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), directory))
    {
        if (!m_database->open())
            qFatal("cannot open the store in %s", qPrintable(directory));
        m_diary = DiarySelector::selectDiaryInContext(m_database->context());
        m_diary->setDataPath(m_database->dataPathForObject(m_diary));
    }
    ~OpenDiary() { m_database->close(); }
    Diary* diary() const { return m_diary; }

private:
    std::unique_ptr<CoreDatabase> m_database;
    Diary* m_diary = nullptr;
};

QList<ElementInfo*> everyExportedKind()
{
    QList<ElementInfo*> kinds;
    for (ElementInfo* info : ElementInfo::elementInfos()) {
        if (info->exporterClass())
            kinds.append(info);
    }
    return kinds;
}

} // namespace

// A whole generated year through an archive into an empty diary, compared object by object.
class ArchiveYearTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder = scratchFolder();
    QString path(const QString& name) const { return m_folder->filePath(name); }
    QString archive() const { return path(QStringLiteral("Year.lorvendale-archive")); }

    void importArchiveInto(const QString& directory)
    {
        OpenDiary target(directory);
        ImportRecorder recorder;
        importArchive(target.diary(), archive(), recorder);
        QVERIFY2(recorder.completed, qPrintable(recorder.failure.description()));
        QCOMPARE(recorder.failedDays.size(), 0);
    }

    DiaryContents contentsOf(const QString& directory)
    {
        OpenDiary diary(directory);
        return DiaryContents::of(diary.diary());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder->isValid());
        registerExchangeClasses();
        benchdiary::DiaryGenerator::Options options;
        options.years = 1;
        options.firstDay = QDate(2012, 1, 1);
        options.seed = 11;
        benchdiary::DiaryGenerator::generate(path(QStringLiteral("source")), options);
        OpenDiary source(path(QStringLiteral("source")));
        benchdiary::removeRepeatsTheCollectorsNeverWrite(source.diary());
        QCOMPARE(everyExportedKind().size(), 17);
        const ExportResult exported = exportDiary(source.diary(), archive(), everyExportedKind());
        QVERIFY2(exported.succeeded, qPrintable(exported.failure.description()));
    }

    void cleanupTestCase()
    {
        files::BackgroundRemoval::waitForRemovals();
    }

    void aYearComesBackObjectByObject()
    {
        importArchiveInto(path(QStringLiteral("empty")));
        const DiaryContents original = contentsOf(path(QStringLiteral("source")));
        const DiaryContents imported = contentsOf(path(QStringLiteral("empty")));
        QCOMPARE(imported.dayCount(), 366);
        const QMap<QString, qint64> counts = original.itemCounts();
        for (auto count = counts.cbegin(); count != counts.cend(); ++count)
            qInfo("%s: %lld before, %lld after", qPrintable(count.key()), count.value(), imported.itemCounts().value(count.key()));
        QCOMPARE(imported.itemCounts(), counts);
        QVERIFY2(imported == original, qPrintable(DiaryContents::firstDifference(original, imported)));
    }

    void importingTheYearAgainDoublesNothing()
    {
        const QString target = path(QStringLiteral("twice"));
        importArchiveInto(target);
        const DiaryContents once = contentsOf(target);
        importArchiveInto(target);
        const DiaryContents twice = contentsOf(target);
        QVERIFY2(twice == once, qPrintable(DiaryContents::firstDifference(once, twice)));
        // Into the diary the archive came from, too.
        const DiaryContents original = contentsOf(path(QStringLiteral("source")));
        importArchiveInto(path(QStringLiteral("source")));
        const DiaryContents source = contentsOf(path(QStringLiteral("source")));
        QVERIFY2(source == original, qPrintable(DiaryContents::firstDifference(original, source)));
    }
};

LORVENDALE_TEST_MAIN(ArchiveYearTest)
#include "tst_archiveyear.moc"
