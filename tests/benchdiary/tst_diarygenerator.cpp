#include "support/TestEnvironment.h"

#include "DiaryGenerator.h"
#include "SharedBenchDiary.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/TextElement.h"
#include "Core/store/CoreDatabase.h"
#include "platform/sources/MailMessageFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A year writes thousands of files, each synced to disk; memory makes that quick where it can.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/lorvendale-generator-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

qint64 countOf(store::Context& context, const char* entity)
{
    store::FetchRequest request;
    request.entity = context.model().entity(QString::fromLatin1(entity));
    request.includesSubentities = false;
    return context.execute(request).value_or(QList<store::ManagedObject*>()).size();
}

benchdiary::DiaryGenerator::Options leapYear()
{
    benchdiary::DiaryGenerator::Options options;
    options.years = 1;
    options.firstDay = QDate(2012, 1, 1);
    options.seed = 7;
    return options;
}

} // namespace

class DiaryGeneratorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder = scratchFolder();
    benchdiary::DiaryCounts m_counts;
    QString storeDirectory(const QString& name) const { return m_folder->filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder->isValid());
        QList<benchdiary::DiaryGenerator::Progress> reported;
        m_counts = benchdiary::DiaryGenerator::generate(storeDirectory(QStringLiteral("first")), leapYear(),
            [&reported](const benchdiary::DiaryGenerator::Progress& progress) { reported.append(progress); });
        QCOMPARE(reported.size(), 366);
        QVERIFY(reported.last().yearDone);
        QCOMPARE(reported.last().year, 2012);
        QCOMPARE(reported.last().daysInYear, 366);
    }

    void theStoreReadsBackWhatWasGenerated_data()
    {
        QTest::addColumn<QByteArray>("entity");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fewestPerWeek");
        QTest::addColumn<int>("mostPerWeek");
        QTest::newRow("days") << QByteArray("Day") << QStringLiteral("days") << 7 << 7;
        QTest::newRow("text entries") << QByteArray("TextElement") << QStringLiteral("text entries") << 7 << 7;
        QTest::newRow("mails") << QByteArray("MailElementItem") << QStringLiteral("mails") << 35 << 105;
        QTest::newRow("message files") << QByteArray("MailFile") << QStringLiteral("mails") << 35 << 105;
        QTest::newRow("pages") << QByteArray("WebsitesElementItem") << QStringLiteral("pages") << 140 << 420;
        QTest::newRow("news") << QByteArray("NewsElementItem") << QStringLiteral("news") << 0 << 56;
        QTest::newRow("events") << QByteArray("CalendarElementEvent") << QStringLiteral("calendar events") << 0 << 28;
        QTest::newRow("chats") << QByteArray("ChatElementItem") << QStringLiteral("chats") << 0 << 35;
        QTest::newRow("songs") << QByteArray("MusicElementItem") << QStringLiteral("songs") << 35 << 210;
        QTest::newRow("application usage") << QByteArray("ApplicationsUsageElementItem") << QStringLiteral("application usage items") << 7 << 105;
        QTest::newRow("computer usage") << QByteArray("ComputerUsageElementItem") << QStringLiteral("computer usage items") << 7 << 28;
        QTest::newRow("weather") << QByteArray("WeatherElement") << QStringLiteral("weather") << 7 << 7;
        QTest::newRow("feelings") << QByteArray("FeelingElement") << QStringLiteral("feelings") << 3 << 7;
        QTest::newRow("topics") << QByteArray("TopicElementItem") << QStringLiteral("topic items") << 0 << 21;
        QTest::newRow("places") << QByteArray("PlaceElementItem") << QStringLiteral("place items") << 0 << 14;
        QTest::newRow("persons") << QByteArray("PersonsElementItem") << QStringLiteral("person items") << 7 << 140;
        QTest::newRow("photos") << QByteArray("PhotoElementItem") << QStringLiteral("photos") << 1 << 21;
        QTest::newRow("camera images") << QByteArray("CameraImageElementItem") << QStringLiteral("camera images") << 0 << 7;
        QTest::newRow("screen captures") << QByteArray("ScreenCaptureElementItem") << QStringLiteral("screen captures") << 1 << 7;
        QTest::newRow("web domains") << QByteArray("WebsitesDomain") << QStringLiteral("web domains") << 0 << 420;
    }

    void theStoreReadsBackWhatWasGenerated()
    {
        QFETCH(QByteArray, entity);
        QFETCH(QString, kind);
        QFETCH(int, fewestPerWeek);
        QFETCH(int, mostPerWeek);
        CoreDatabase database(DatabaseModelInfo::diary(), storeDirectory(QStringLiteral("first")));
        QVERIFY(database.open());
        const qint64 stored = countOf(*database.context(), entity.constData());
        QCOMPARE(stored, m_counts.value(kind));
        // Within what a week may hold, over the year's 52 weeks and 2 days.
        QVERIFY2(stored >= qint64(fewestPerWeek) * 52 && stored <= qint64(mostPerWeek) * 53,
            qPrintable(QStringLiteral("%1 %2").arg(stored).arg(kind)));
        database.close();
    }

    void daysHoldTheirTextsAndMessages()
    {
        CoreDatabase database(DatabaseModelInfo::diary(), storeDirectory(QStringLiteral("first")));
        QVERIFY(database.open());
        Diary* diary = DiarySelector::selectDiaryInContext(database.context());
        diary->setDataPath(database.dataPathForObject(diary));
        Day* day = diary->dayWithDate(QDateTime(QDate(2012, 2, 29), QTime(12, 0), Qt::UTC), false);
        QVERIFY(day);
        const QString text = day->textElement()->text().string();
        QVERIFY2(text.count(QLatin1Char('\n')) >= 1 && text.size() > 200, qPrintable(text));
        const QList<MailElementItem*> mails = day->mailElement()->items();
        QVERIFY(mails.size() >= 5 && mails.size() <= 15);
        for (MailElementItem* mail : mails) {
            QCOMPARE(mail->date().date(), QDate(2012, 2, 29));
            QCOMPARE(mail->persons().size(), 1);
            const QString path = mail->file()->fullPath();
            const std::optional<QByteArray> message = sources::MailMessageFile::readFramed(path);
            QVERIFY2(message, qPrintable(path));
            QVERIFY(message->contains(("Subject: " + mail->subject()).toUtf8()));
            QVERIFY(message->contains(("Message-ID: " + mail->internalID()).toUtf8()));
        }
        database.close();
    }

    void theSameSeedMakesTheSameDiary()
    {
        const benchdiary::DiaryCounts again = benchdiary::DiaryGenerator::generate(storeDirectory(QStringLiteral("second")), leapYear());
        QCOMPARE(again, m_counts);
        CoreDatabase first(DatabaseModelInfo::diary(), storeDirectory(QStringLiteral("first")));
        CoreDatabase second(DatabaseModelInfo::diary(), storeDirectory(QStringLiteral("second")));
        QVERIFY(first.open() && second.open());
        const QDateTime date(QDate(2012, 7, 14), QTime(0, 0), Qt::UTC);
        Day* dayOfFirst = DiarySelector::selectDiaryInContext(first.context())->dayWithDate(date, false);
        Day* dayOfSecond = DiarySelector::selectDiaryInContext(second.context())->dayWithDate(date, false);
        QCOMPARE(dayOfFirst->textElement()->text().string(), dayOfSecond->textElement()->text().string());
        first.close();
        second.close();
    }

    void sharedDiaryIsTakenFromTheCacheAndCopied()
    {
        const QString cache = m_folder->filePath(QStringLiteral("cache"));
        qputenv(benchdiary::SharedBenchDiary::cacheVariable, cache.toUtf8());
        const QString cached = benchdiary::SharedBenchDiary::cacheFolder() + QStringLiteral("/ten-years");
        QVERIFY(benchdiary::SharedBenchDiary::cacheFolder().startsWith(cache + QLatin1Char('/')));
        // A diary already in the cache, of this generator, is taken as it is.
        QVERIFY(QDir().mkpath(QFileInfo(cached).path()));
        QVERIFY(QDir().rename(storeDirectory(QStringLiteral("second")), cached));
        QFile summary(cached + QStringLiteral(".json"));
        QVERIFY(summary.open(QIODevice::WriteOnly));
        summary.write(QStringLiteral("{\"generatorRevision\": %1, \"counts\": {\"days\": 366}}").arg(benchdiary::SharedBenchDiary::generatorRevision).toUtf8());
        summary.close();
        QCOMPARE(benchdiary::SharedBenchDiary::tenYearDiary(), cached);
        QCOMPARE(benchdiary::SharedBenchDiary::tenYearCounts().value(QStringLiteral("days")), 366);

        const QString copy = benchdiary::SharedBenchDiary::copyOfTenYearDiary(m_folder->filePath(QStringLiteral("copy")));
        const QByteArray storeBefore = [&] {
            QFile store(CoreDatabase::storeURLForDirectoryPath(cached));
            return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
        }();
        {
            CoreDatabase database(DatabaseModelInfo::diary(), copy);
            QVERIFY(database.open());
            Diary* diary = DiarySelector::selectDiaryInContext(database.context());
            diary->setDataPath(database.dataPathForObject(diary));
            Day* day = diary->dayWithDate(QDateTime(QDate(2012, 3, 1), QTime(0, 0), Qt::UTC), false);
            MailElementItem* mail = day->mailElement()->items().first();
            const QString cachedMessage = QDir(cached).filePath(QDir(copy).relativeFilePath(mail->file()->fullPath()));
            const QByteArray original = mail->file()->readData();
            QVERIFY(mail->file()->copyData("replaced in the copy"));
            database.context()->deleteObject(day);
            QVERIFY(database.context()->save());
            database.close();
            QFile message(cachedMessage);
            QVERIFY(message.open(QIODevice::ReadOnly));
            QCOMPARE(message.readAll(), original);
        }
        QFile store(CoreDatabase::storeURLForDirectoryPath(cached));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), storeBefore);
    }
};

LORVENDALE_TEST_MAIN(DiaryGeneratorTest)
#include "tst_diarygenerator.moc"
