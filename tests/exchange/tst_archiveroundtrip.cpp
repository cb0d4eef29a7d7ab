#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/import/ImportErrors.h"
#include "MacOS/exchange/kinds/TextExchange.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/File.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/appkit/AttributedText.h"
#include "platform/files/BackgroundRemoval.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace exchangetest;

namespace {

const QStringList allKinds{"Text", "Feeling", "Photo", "CameraImage", "ScreenCapture"};

appkit::AttributedText richText(const QString& plain, const QString& bold)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(plain);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    cursor.insertText(bold, strong);
    return appkit::AttributedText::fromDocument(document);
}

QDateTime wholeSeconds(const QDateTime& time)
{
    return time.addMSecs(-time.time().msec());
}

std::optional<qint64> feelingOf(Day* day)
{
    auto* feeling = day ? static_cast<FeelingElement*>(day->elementOfClass(FeelingElement::staticEntityClass(), Day::Creation::OnlyIfExists)) : nullptr;
    return feeling ? feeling->value() : std::nullopt;
}

QList<Day*> daysOf(Diary* diary)
{
    QList<Day*> days = diary->days();
    std::sort(days.begin(), days.end(), [](Day* a, Day* b) { return a->date() < b->date(); });
    return days;
}

QStringList textsOf(Diary* diary)
{
    QStringList texts;
    for (Day* day : daysOf(diary))
        texts.append(day->date().toString(Qt::ISODate) + QLatin1Char(' ') + exchangetest::textOf(day));
    return texts;
}

struct PictureRecord {
    QString kind;
    QDateTime time;
    qint64 index;
    QString name;
    QByteArray picture;
    QByteArray thumbnail;
    QString pictureExtension;
    friend bool operator==(const PictureRecord&, const PictureRecord&) = default;
};

// The pictures of a diary as a comparable list: times to the second, as archives keep them.
QList<PictureRecord> picturesOf(Diary* diary, bool withExtensions)
{
    QList<PictureRecord> records;
    for (Day* day : daysOf(diary)) {
        for (const PictureKind* kind : {&PictureKind::photo(), &PictureKind::cameraImage(), &PictureKind::screenCapture()}) {
            QList<store::ManagedObject*> items = exchangetest::picturesOf(day, *kind);
            std::sort(items.begin(), items.end(), [&](auto* a, auto* b) { return a->value(kind->timeKey).toDateTime() < b->value(kind->timeKey).toDateTime(); });
            for (store::ManagedObject* item : items) {
                auto* file = dynamic_cast<File*>(item->toOne(QStringLiteral("file")));
                records.append({kind->itemClass->name(), wholeSeconds(item->value(kind->timeKey).toDateTime()), item->value(QStringLiteral("index")).toLongLong(),
                                item->value(QStringLiteral("name")).toString(), fileBytes(item, QStringLiteral("file")),
                                fileBytes(item, QStringLiteral("thumbnailFile")), withExtensions && file ? file->extension() : QString()});
            }
        }
    }
    return records;
}

} // namespace

class ArchiveRoundTripTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ExchangeTestFixture> m_test;

    QString archive() const { return m_test->path(QStringLiteral("Round.lorvendale-archive")); }

    void fillSource()
    {
        Diary* diary = m_test->diary(0).diary();
        Day* first = dayOf(diary, 2011, 4, 5);
        first->textElement()->setText(richText(QStringLiteral("A day at the "), QStringLiteral("sea")));
        setFeeling(first, 2);
        addPicture(first, PictureKind::photo(), diarytest::utc(2011, 4, 5, 12, 0, 0, 750), QByteArray(5000, 'p'), QByteArray(500, 't'), 3,
                   QStringLiteral("Beach"));
        addPicture(first, PictureKind::cameraImage(), diarytest::utc(2011, 4, 5, 9, 30, 0, 250), QByteArray(3000, 'c'), QByteArray(300, 'd'));
        addPicture(first, PictureKind::screenCapture(), diarytest::utc(2011, 4, 5, 10), QByteArray(4000, 's'), QByteArray(400, 'r'));
        Day* second = dayOf(diary, 2011, 4, 6);
        setText(second, QStringLiteral("Rain all day.\nSecond paragraph."));
        setFeeling(second, 0);
        Day* yearsEnd = dayOf(diary, 2010, 12, 31);
        setFeeling(yearsEnd, -2);
        addPicture(yearsEnd, PictureKind::photo(), diarytest::utc(2010, 12, 31, 23, 59, 59), QByteArray(100, 'x'), QByteArray(10, 'y'), 0,
                   QStringLiteral("Fireworks \"2011\" <&>"));
        addPicture(yearsEnd, PictureKind::photo(), diarytest::utc(2010, 12, 31, 20), QByteArray(200, 'z'), QByteArray(20, 'w'), 1, QString());
        QVERIFY(m_test->diary(0).save());
    }

    void exportSource()
    {
        const ExportResult result = exportDiary(m_test->diary(0).diary(), archive(), kinds(allKinds));
        QVERIFY2(result.succeeded, qPrintable(result.failure.description()));
    }

    void importInto(Diary* diary)
    {
        ImportRecorder recorder;
        importArchive(diary, archive(), recorder);
        QVERIFY2(recorder.completed, qPrintable(recorder.failure.description()));
        QCOMPARE(recorder.failedDays.size(), 0);
    }

    void compareDiaries(Diary* left, Diary* right)
    {
        const QList<Day*> leftDays = daysOf(left);
        const QList<Day*> rightDays = daysOf(right);
        QCOMPARE(rightDays.size(), leftDays.size());
        for (qsizetype index = 0; index < leftDays.size(); ++index) {
            QCOMPARE(rightDays.at(index)->date(), leftDays.at(index)->date());
            TextElement* leftText = leftDays.at(index)->textElementOnlyIfExists(true);
            TextElement* rightText = rightDays.at(index)->textElementOnlyIfExists(true);
            QCOMPARE(bool(rightText), bool(leftText));
            if (leftText)
                QVERIFY(rightText->text() == leftText->text());
            QCOMPARE(feelingOf(rightDays.at(index)), feelingOf(leftDays.at(index)));
        }
        QCOMPARE(::picturesOf(right, false), ::picturesOf(left, false));
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerExchangeClasses();
    }

    void init()
    {
        m_test = std::make_unique<ExchangeTestFixture>(2);
    }

    void cleanup()
    {
        m_test.reset();
    }

    void aDiaryComesBackWhole()
    {
        fillSource();
        exportSource();
        importInto(m_test->diary(1).diary());
        m_test->diary(1).reopen();
        compareDiaries(m_test->diary(0).diary(), m_test->diary(1).diary());
        // Stored under each kind's own extension, whatever the archive called the file.
        for (const PictureRecord& record : ::picturesOf(m_test->diary(1).diary(), true)) {
            const QString expected = record.kind == QStringLiteral("PhotoElementItem") ? "png" : record.kind == QStringLiteral("CameraImageElementItem") ? "jpeg" : "jpg";
            QCOMPARE(record.pictureExtension, expected);
        }
        files::BackgroundRemoval::waitForRemovals();
        QCOMPARE(QDir::temp().entryList({"lorvendale-import-*"}, QDir::Dirs), QStringList());
    }

    void importingTwiceChangesNothing_data()
    {
        QTest::addColumn<bool>("intoItsOwnDiary");
        QTest::newRow("another diary, twice") << false;
        QTest::newRow("its own diary") << true;
    }
    void importingTwiceChangesNothing()
    {
        QFETCH(bool, intoItsOwnDiary);
        fillSource();
        const QList<PictureRecord> pictures = ::picturesOf(m_test->diary(0).diary(), false);
        const QStringList texts = textsOf(m_test->diary(0).diary());
        exportSource();
        if (intoItsOwnDiary) {
            importInto(m_test->diary(0).diary());
        } else {
            importInto(m_test->diary(1).diary());
            importInto(m_test->diary(1).diary());
        }
        m_test->diary(0).reopen();
        m_test->diary(1).reopen();
        // Pictures are found again by their time, although the archive lost its fractions;
        // texts of the same characters raise no conflict.
        Diary* result = intoItsOwnDiary ? m_test->diary(0).diary() : m_test->diary(1).diary();
        QCOMPARE(::picturesOf(result, false), pictures);
        QCOMPARE(textsOf(result), texts);
    }

    void textsMergeByTheRules_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("imported");
        QTest::addColumn<QString>("solution");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QString>("result");
        const QString none;
        QTest::newRow("no local text") << "" << "B" << none << true << "B";
        QTest::newRow("same characters") << "A" << "A" << none << true << "A";
        QTest::newRow("different") << "A" << "B" << none << false << "A";
        QTest::newRow("imported text empty") << "A" << "" << none << false << "A";
        QTest::newRow("keep local") << "A" << "B" << ImportErrors::useLocalTextSolution << true << "A";
        QTest::newRow("take imported") << "A" << "B" << ImportErrors::useImportedTextSolution << true << "B";
        QTest::newRow("append") << "A" << "B" << ImportErrors::appendImportedTextSolution << true << "A\n\nB";
        QTest::newRow("append without local text") << "" << "B" << ImportErrors::appendImportedTextSolution << true << "B";
    }
    void textsMergeByTheRules()
    {
        QFETCH(QString, local);
        QFETCH(QString, imported);
        QFETCH(QString, solution);
        QFETCH(bool, merged);
        QFETCH(QString, result);
        Day* day = dayOf(m_test->diary(1).diary(), 2011, 4, 5);
        // An element that holds nothing counts as no local text.
        day->textElement()->setText(appkit::AttributedText(local));
        const QString path = m_test->path(QStringLiteral("T.rtf"));
        writeFile(path, richText(imported, QString()).rtf());
        ImporterFile file(path, QStringLiteral("T"));
        const ImporterFiles files{{QStringLiteral("T"), &file}};
        xml::Document document = xml::Document::withRoot(QStringLiteral("Element"));
        document.root().setAttribute(QStringLiteral("fileID"), QStringLiteral("T"));

        std::unique_ptr<ElementImporter> importer = ElementImporter::make(kind("Text")->importerClass(), kind("Text"), m_test->diary(1).diary());
        QVERIFY(importer);
        foundation::Error slot;
        if (!solution.isEmpty())
            slot = foundation::Error(QStringLiteral("Lorvendale"), 1, {{ImportErrors::solutionKey, solution}});
        QCOMPARE(importer->importElement(document.root(), day, files, &slot), merged);
        QCOMPARE(textOf(day), result);
        if (!merged) {
            QCOMPARE(ImportErrors::handlerClassName(slot), ImportErrors::textHandlerClass);
            const QVariantMap texts = ImportErrors::info(slot).toMap();
            QCOMPARE(texts.value(ImportErrors::localTextInfoKey).value<appkit::AttributedText>().string(), local);
            QCOMPARE(texts.value(ImportErrors::importedTextInfoKey).value<appkit::AttributedText>().string(), imported);
        }
    }

    void picturesAreFoundAgainWithinASecond_data()
    {
        QTest::addColumn<QList<qint64>>("localOffsetsMs");
        QTest::addColumn<QStringList>("archivedTimes");
        QTest::addColumn<int>("pictures");
        QTest::newRow("0.6 s later is the same") << QList<qint64>{600} << QStringList{"10:00:00"} << 1;
        QTest::newRow("1.5 s later is another") << QList<qint64>{1500} << QStringList{"10:00:00"} << 2;
        QTest::newRow("a second earlier is the same") << QList<qint64>{-1000} << QStringList{"10:00:00"} << 1;
        QTest::newRow("two archived a second apart") << QList<qint64>{} << QStringList{"10:00:00", "10:00:01"} << 1;
        QTest::newRow("two archived two seconds apart") << QList<qint64>{} << QStringList{"10:00:00", "10:00:02"} << 2;
    }
    void picturesAreFoundAgainWithinASecond()
    {
        QFETCH(QList<qint64>, localOffsetsMs);
        QFETCH(QStringList, archivedTimes);
        QFETCH(int, pictures);
        Day* day = dayOf(m_test->diary(1).diary(), 2011, 4, 5);
        for (qint64 offset : localOffsetsMs)
            addPicture(day, PictureKind::cameraImage(), diarytest::utc(2011, 4, 5, 10).addMSecs(offset), "local", "l");
        QVERIFY(m_test->diary(1).save());
        QByteArray images;
        QMap<QString, QByteArray> files;
        for (qsizetype index = 0; index < archivedTimes.size(); ++index) {
            images += QStringLiteral("<Image fileID=\"P%1\" thumbnailFileID=\"S%1\" index=\"%1\" date=\"2011.04.05 %2\"/>").arg(index).arg(archivedTimes.at(index)).toUtf8();
            files.insert(QStringLiteral("P%1.jpg").arg(index), "archived");
            files.insert(QStringLiteral("S%1.jpg").arg(index), "a");
        }
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"), "<Day><Element id=\"CameraImage\"><Images>" + images + "</Images></Element></Day>", files);
        ImportRecorder recorder;
        importArchive(m_test->diary(1).diary(), archive, recorder);
        QVERIFY(recorder.completed);
        QVERIFY(recorder.failedDays.isEmpty());
        m_test->diary(1).reopen();
        QCOMPARE(exchangetest::picturesOf(dayOf(m_test->diary(1).diary(), 2011, 4, 5), PictureKind::cameraImage()).size(), pictures);
        // A local picture is never changed.
        for (store::ManagedObject* item : exchangetest::picturesOf(dayOf(m_test->diary(1).diary(), 2011, 4, 5), PictureKind::cameraImage())) {
            const QByteArray bytes = fileBytes(item, QStringLiteral("file"));
            QVERIFY(bytes == "local" || bytes == "archived");
        }
    }

    void feelingValuesAreReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("feelings");
        QTest::addColumn<qint64>("value");
        QTest::newRow("letters") << QByteArray("<Feeling value=\"good\"/>") << qint64(0);
        QTest::newRow("out of range") << QByteArray("<Feeling value=\"7\"/>") << qint64(7);
        QTest::newRow("the last one stays") << QByteArray("<Feeling value=\"1\"/><Feeling value=\"-1\"/>") << qint64(-1);
    }
    void feelingValuesAreReadLeniently()
    {
        QFETCH(QByteArray, feelings);
        QFETCH(qint64, value);
        setFeeling(dayOf(m_test->diary(1).diary(), 2011, 4, 5), 2);
        QVERIFY(m_test->diary(1).save());
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"), "<Day><Element id=\"Feeling\">" + feelings + "</Element></Day>");
        ImportRecorder recorder;
        importArchive(m_test->diary(1).diary(), archive, recorder);
        QVERIFY(recorder.completed);
        m_test->diary(1).reopen();
        QCOMPARE(feelingOf(dayOf(m_test->diary(1).diary(), 2011, 4, 5)), value);
    }
};

LORVENDALE_TEST_MAIN(ArchiveRoundTripTest)
#include "tst_archiveroundtrip.moc"
