#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/import/ImportErrors.h"
#include "MacOS/exchange/import/ImportedDayQueue.h"
#include "MacOS/exchange/solving/ImportErrorHandlerPaths.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/File.h"
#include "Core/store/ContextAdditions.h"
#include "platform/appkit/AttributedText.h"
#include "platform/files/BackgroundRemoval.h"
#include "platform/files/NoFollowDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace exchangetest;

namespace {

const QByteArray goodDay = "<Day><Element id=\"Feeling\"><Feeling value=\"2\"/></Element></Day>";

QByteArray rtf(const QString& text)
{
    return appkit::AttributedText(text).rtf();
}

// What a day folder holds besides its document, made in a way plain files cannot be.
enum class Extra { None, LinkedFile, Pipe, Subfolder, LinkedDayFolder, PlainFileAsDay, SecretBeside };

std::optional<qint64> feelingOn(Diary* diary, const QDateTime& date)
{
    Day* day = diary->dayWithDate(date, false);
    FeelingElement* feeling = day ? static_cast<FeelingElement*>(day->elementOfClass(FeelingElement::staticEntityClass(), Day::Creation::OnlyIfExists))
                                  : nullptr;
    return feeling ? feeling->value() : std::nullopt;
}

QString treeText(const foundation::Error& error)
{
    return ErrorAdditions::recursiveDescription(error, true, false);
}

} // namespace

class ArchiveImportTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ExchangeTestFixture> m_test;

    Diary* diary() const { return m_test->diary().diary(); }

private Q_SLOTS:
    void initTestCase()
    {
        registerExchangeClasses();
    }

    void init()
    {
        m_test = std::make_unique<ExchangeTestFixture>();
    }

    void cleanup()
    {
        m_test.reset();
    }

    void framesThatEndTheImport_data()
    {
        QTest::addColumn<QString>("badEntry");
        QTest::addColumn<bool>("badIsFolder");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no day at all") << QString() << false << "Unable to read more days.";
        QTest::newRow("30 February") << "2011.02.30" << true << "Invalid date format: ";
        QTest::newRow("notes") << "notes" << false << "Invalid date format: ";
    }
    void framesThatEndTheImport()
    {
        QFETCH(QString, badEntry);
        QFETCH(bool, badIsFolder);
        QFETCH(QString, failure);
        const QString archive = makeArchive(m_test->path());
        bool goodDayFirst = false;
        if (!badEntry.isEmpty()) {
            writeDay(archive, QStringLiteral("2011.04.04"), goodDay);
            if (badIsFolder)
                writeDay(archive, badEntry, goodDay);
            else
                writeFile(QDir(archive).filePath(badEntry), "notes");
            // Days are read in the order the folder lists them.
            goodDayFirst = files::NoFollowDirectory::open(archive)->entries(10)->first().name == QStringLiteral("2011.04.04");
        }
        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QCOMPARE(recorder.outcomes, 1);
        QVERIFY(!recorder.completed);
        QVERIFY2(recorder.failure.localizedDescription().startsWith(failure), qPrintable(recorder.failure.localizedDescription()));
        if (!badEntry.isEmpty())
            QCOMPARE(recorder.failure.localizedDescription(), failure + QDir(archive).filePath(badEntry));
        // Days imported before stay, saved.
        m_test->diary().reopen();
        QCOMPARE(feelingOn(diary(), diarytest::utc(2011, 4, 4)), goodDayFirst ? std::optional<qint64>(2) : std::nullopt);
    }

    void hiddenEntriesAreNoDays()
    {
        const QString archive = makeArchive(m_test->path());
        writeFile(QDir(archive).filePath(QStringLiteral(".DS_Store")), "finder");
        writeDay(archive, QStringLiteral(".hidden-day"), "not read");
        writeDay(archive, QStringLiteral("2011.04.04"), goodDay, {{".DS_Store", "finder"}, {"x.tmp", "stray"}});
        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QVERIFY(recorder.completed);
        QVERIFY(recorder.failedDays.isEmpty());
        QCOMPARE(feelingOn(diary(), diarytest::utc(2011, 4, 4)), 2);
        QCOMPARE(recorder.fractions.last(), 1.0);
    }

    void aBrokenDayIsReportedAndTheOthersImport_data()
    {
        QTest::addColumn<QByteArray>("infoXml");
        QTest::addColumn<QMap<QString, QByteArray>>("files");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("reported");
        using Files = QMap<QString, QByteArray>;
        const QByteArray text = "<Day><Element id=\"Text\" fileID=\"T\"/></Day>";
        QTest::newRow("bad XML") << QByteArray("\x01\x02\x03 no markup") << Files{} << int(Extra::None) << "cannot be read";
        QTest::newRow("no document") << QByteArray() << Files{{"T.rtf", rtf("x")}} << int(Extra::None) << "Missing metadata";
        QTest::newRow("plain file as day") << QByteArray() << Files{} << int(Extra::PlainFileAsDay) << "Missing metadata";
        QTest::newRow("element without id") << QByteArray("<Day><Element fileID=\"T\"/></Day>") << Files{{"T.rtf", rtf("x")}} << int(Extra::None)
                                            << "not in the expected format";
        QTest::newRow("missing attribute") << QByteArray("<Day><Element id=\"Text\"/></Day>") << Files{} << int(Extra::None)
                                           << "Missing attribute 'fileID'";
        QTest::newRow("unknown kind") << QByteArray("<Day><Element id=\"Nope\"/></Day>") << Files{} << int(Extra::None) << "Unknown element type: Nope";
        QTest::newRow("picture without preview")
            << QByteArray("<Day><Element id=\"Photo\"><Images><Image fileID=\"P\" index=\"0\" name=\"n\" createDate=\"2011.04.05 10:00:00\"/></Images></Element></Day>")
            << Files{{"P.png", "picture"}} << int(Extra::None) << "Missing attribute 'thumbnailFileID'.";
        QByteArray manyElements = "<Day>";
        for (int index = 0; index < 65; ++index)
            manyElements += "<Element id=\"Feeling\"/>";
        QTest::newRow("too many elements") << manyElements + "</Day>" << Files{} << int(Extra::None) << "The day holds 65 elements.";
        const QByteArray image = "<Image fileID=\"P\" thumbnailFileID=\"S\" index=\"0\" date=\"2011.04.05 10:00:00\"/>";
        QTest::newRow("too many pictures") << "<Day><Element id=\"CameraImage\"><Images>" + image.repeated(10001) + "</Images></Element></Day>"
                                           << Files{{"P.jpg", "p"}, {"S.jpg", "s"}} << int(Extra::None) << "Too many 'Image' elements.";
        QTest::newRow("linked file") << text << Files{} << int(Extra::LinkedFile) << "is a symbolic link, not a file";
        QTest::newRow("pipe") << text << Files{{"T.rtf", rtf("x")}} << int(Extra::Pipe) << "is a named pipe, not a file";
        QTest::newRow("subfolder") << text << Files{{"T.rtf", rtf("x")}} << int(Extra::Subfolder) << "is a folder, not a file";
        QTest::newRow("linked day folder") << QByteArray() << Files{} << int(Extra::LinkedDayFolder) << "is a symbolic link, not a folder";
        QTest::newRow("file name that climbs out") << QByteArray("<Day><Element id=\"Text\" fileID=\"../../secret\"/></Day>") << Files{}
                                                   << int(Extra::SecretBeside) << "Missing file with ID: ../../secret";
    }
    void aBrokenDayIsReportedAndTheOthersImport()
    {
        QFETCH(QByteArray, infoXml);
        using Files = QMap<QString, QByteArray>;
        QFETCH(Files, files);
        QFETCH(int, extra);
        QFETCH(QString, reported);
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.04"), goodDay);
        writeDay(archive, QStringLiteral("2011.04.06"), goodDay);
        const QString broken = QDir(archive).filePath(QStringLiteral("2011.04.05"));
        const QString elsewhere = m_test->path(QStringLiteral("elsewhere"));
        writeDay(m_test->path(), QStringLiteral("elsewhere"), goodDay, {{"T.rtf", rtf("outside")}});
        switch (Extra(extra)) {
        case Extra::PlainFileAsDay:
            writeFile(broken, "a day as a file");
            break;
        case Extra::LinkedDayFolder:
            QVERIFY(QFile::link(elsewhere, broken));
            break;
        default:
            writeDay(archive, QStringLiteral("2011.04.05"), infoXml, files);
            break;
        }
        if (Extra(extra) == Extra::LinkedFile)
            QVERIFY(QFile::link(QDir(elsewhere).filePath(QStringLiteral("T.rtf")), QDir(broken).filePath(QStringLiteral("T.rtf"))));
        if (Extra(extra) == Extra::Pipe)
            QCOMPARE(mkfifo(QFile::encodeName(QDir(broken).filePath(QStringLiteral("U.rtf"))).constData(), 0600), 0);
        if (Extra(extra) == Extra::Subfolder)
            QVERIFY(QDir().mkpath(QDir(broken).filePath(QStringLiteral("inner"))));
        if (Extra(extra) == Extra::SecretBeside)
            writeFile(m_test->path(QStringLiteral("secret")), rtf("secret"));
        const QStringList outside = treeOf(m_test->path());

        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QVERIFY2(recorder.completed, qPrintable(recorder.failure.description()));
        QCOMPARE(recorder.failedDays.size(), 1);
        const ImportedDayPointer failed = recorder.failedDays.first();
        QCOMPARE(failed->date(), diarytest::utc(2011, 4, 5));
        QVERIFY2(treeText(failed->error()).contains(reported), qPrintable(treeText(failed->error())));
        // Every question about the day offers at least to skip it.
        const QList<ImportErrorHandlerPath> paths = ImportErrorHandlerPaths::errorsWithHandlerPaths(failed->error());
        QVERIFY(!paths.isEmpty());
        QCOMPARE(ImportErrors::handlerClassName(paths.first().first().error), ImportErrors::dayHandlerClass);

        m_test->diary().reopen();
        QCOMPARE(feelingOn(diary(), diarytest::utc(2011, 4, 4)), 2);
        QCOMPARE(feelingOn(diary(), diarytest::utc(2011, 4, 6)), 2);
        QVERIFY(!diary()->dayWithDate(diarytest::utc(2011, 4, 5), false));
        QCOMPARE(treeOf(m_test->path()), outside);
    }

    void aFailingDayIsRolledBackAlone()
    {
        // What the day held before stays; nothing of the failed attempt reaches the store.
        Day* local = dayOf(diary(), 2011, 4, 5);
        setFeeling(local, -1);
        QVERIFY(m_test->diary().save());
        const qint64 nextFileID = diary()->nextFileID();
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"),
                 "<Day><Element id=\"Text\" fileID=\"T\"/><Element id=\"Feeling\"><Feeling value=\"2\"/></Element>"
                 "<Element id=\"Photo\"><Images>"
                 "<Image fileID=\"P1\" thumbnailFileID=\"S1\" index=\"0\" name=\"one\" createDate=\"2011.04.05 10:00:00\"/>"
                 "<Image fileID=\"P2\" thumbnailFileID=\"S9\" index=\"1\" name=\"two\" createDate=\"2011.04.05 11:00:00\"/>"
                 "</Images></Element><Element id=\"Nope\"/></Day>",
                 {{"T.rtf", rtf("imported")}, {"P1.png", "picture one"}, {"S1.jpeg", "preview one"}, {"P2.png", "picture two"}});

        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QVERIFY(recorder.completed);
        QCOMPARE(recorder.failedDays.size(), 1);
        const foundation::Error merge = recorder.failedDays.first()->error().errorForKey(foundation::ErrorKey::UnderlyingError);
        const QList<foundation::Error> elementErrors = merge.errorsForKey(ErrorAdditions::underlyingErrorsKey);
        QCOMPARE(elementErrors.size(), 2);
        QCOMPARE(ImportErrors::infoText(elementErrors.at(0)), QStringLiteral("Photo"));
        QCOMPARE(ImportErrors::infoText(elementErrors.at(1)), QStringLiteral("Nope"));
        QVERIFY(elementErrors.at(1).localizedDescription().startsWith(QStringLiteral("Unknown")));
        QVERIFY(treeText(elementErrors.at(0)).contains(QStringLiteral("Missing thumbnail file with ID: S9")));

        // The picture taken before the failure went back to the temporary folder.
        for (ImporterFile* file : recorder.failedDays.first()->fileList()) {
            QVERIFY(file->movedPath().isEmpty());
            QVERIFY2(QFileInfo::exists(file->tempPath()), qPrintable(file->globalID()));
        }
        m_test->diary().reopen();
        QCOMPARE(feelingOn(diary(), diarytest::utc(2011, 4, 5)), -1);
        Day* day = diary()->dayWithDate(diarytest::utc(2011, 4, 5), false);
        QCOMPARE(textOf(day), QString());
        QVERIFY(picturesOf(day, PictureKind::photo()).isEmpty());
        QCOMPARE(diary()->nextFileID(), nextFileID);
        QCOMPARE(QDir(diary()->dataPath() + QStringLiteral("/files")).entryList(QDir::Files), QStringList());
    }

    void theDayIsImportedAgainByTheSolutions_data()
    {
        QTest::addColumn<QString>("solution");
        QTest::newRow("skip the failed kinds") << ImportErrors::skipElementSolution;
        QTest::newRow("skip the day") << ImportErrors::skipDaySolution;
    }
    void theDayIsImportedAgainByTheSolutions()
    {
        QFETCH(QString, solution);
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"),
                 "<Day><Element id=\"Text\" fileID=\"T\"/><Element id=\"Nope\"/>"
                 "<Element id=\"Photo\"><Images><Image fileID=\"P\" thumbnailFileID=\"S\" index=\"0\" name=\"n\" createDate=\"2011.04.05 10:00:00\"/>"
                 "<Image fileID=\"P\" index=\"1\" name=\"n\" createDate=\"2011.04.05 11:00:00\"/></Images></Element></Day>",
                 {{"T.rtf", rtf("imported")}, {"P.png", "picture"}, {"S.jpeg", "preview"}});
        ImportRecorder first;
        importArchive(diary(), archive, first);
        QCOMPARE(first.failedDays.size(), 1);
        ImportedDayPointer day = first.failedDays.first();

        QHash<ImportErrorPosition, QString> solutions;
        for (const ImportErrorHandlerPath& path : ImportErrorHandlerPaths::errorsWithHandlerPaths(day->error()))
            solutions.insert(solution == ImportErrors::skipDaySolution ? path.first().position : path.last().position, solution);
        QCOMPARE(solutions.size(), solution == ImportErrors::skipDaySolution ? 1 : 2);
        day->setError(ImportErrorHandlerPaths::buildErrorIncludingSolutions(day->error(), solutions));
        const QList<ImporterFile*> files = day->fileList();

        ImportedDayQueue queue;
        queue.append(day);
        ImportRecorder again;
        importStream(diary(), queue, again);
        QVERIFY(again.completed);
        QVERIFY(again.failedDays.isEmpty());
        m_test->diary().reopen();
        Day* imported = diary()->dayWithDate(diarytest::utc(2011, 4, 5), false);
        if (solution == ImportErrors::skipDaySolution)
            QVERIFY(!imported);
        else
            QCOMPARE(textOf(imported), QStringLiteral("imported"));
        // Whatever the day did not take is gone from the temporary folder.
        for (ImporterFile* file : files)
            QVERIFY(!QFileInfo::exists(file->tempPath()));
    }

    void aDayLeftEmptyIsNotKept_data()
    {
        QTest::addColumn<QByteArray>("infoXml");
        QTest::newRow("other root") << QByteArray("<Other><Element id=\"Feeling\"><Feeling value=\"1\"/></Element></Other>");
        QTest::newRow("kinds without content") << QByteArray("<Day><Element id=\"Feeling\"/><Element id=\"Photo\"><Images/></Element></Day>");
    }
    void aDayLeftEmptyIsNotKept()
    {
        QFETCH(QByteArray, infoXml);
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"), infoXml);
        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QVERIFY(recorder.completed);
        QVERIFY(recorder.failedDays.isEmpty());
        m_test->diary().reopen();
        QVERIFY(!diary()->dayWithDate(diarytest::utc(2011, 4, 5), false));
    }

    void aFailedSaveBeforeTheDayKeepsWhatWasPending()
    {
        Day* pending = dayOf(diary(), 2011, 1, 1);
        setText(pending, QStringLiteral("typed, not saved yet"));
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"), goodDay);
        ImportRecorder recorder;
        {
            const auto lock = m_test->diary().holdWriteLock();
            importArchive(diary(), archive, recorder);
        }
        QVERIFY(recorder.completed);
        QCOMPARE(recorder.failedDays.size(), 1);
        QCOMPARE(ImportErrors::handlerClassName(recorder.failedDays.first()->error()), ImportErrors::saveFailedHandlerClass);
        QCOMPARE(textOf(pending), QStringLiteral("typed, not saved yet"));
        QVERIFY(m_test->diary().save());
        m_test->diary().reopen();
        QCOMPARE(textOf(dayOf(diary(), 2011, 1, 1)), QStringLiteral("typed, not saved yet"));
    }

    void theTemporaryCopiesArePrivateAndGoWithTheDays()
    {
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"), "<Day><Element id=\"Nope\"/></Day>", {{"T.rtf", rtf("x")}});
        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QCOMPARE(recorder.failedDays.size(), 1);
        const QString copy = recorder.failedDays.first()->fileList().first()->tempPath();
        const QString folder = QFileInfo(copy).absolutePath();
        QVERIFY(folder.startsWith(QDir::tempPath()));
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), QFileDevice::Permissions());
        QCOMPARE(QFileInfo(copy).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        recorder.failedDays.clear();
        files::BackgroundRemoval::waitForRemovals();
        QVERIFY(!QFileInfo::exists(folder));
    }
};

LORVENDALE_TEST_MAIN(ArchiveImportTest)
#include "tst_archiveimport.moc"
