#include "support/TestEnvironment.h"

#include "ChangeLog.h"
#include "DiaryFixture.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/WeatherElement.h"
#include "Core/store/ContextAdditions.h"

#include <QCoreApplication>
#include <QtTest>

using diarytest::ChangeLog;
using diarytest::utc;

namespace {

QColor rgb(float red, float green, float blue)
{
    return QColor::fromRgbF(red, green, blue);
}

} // namespace

class MeasuredElementsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Day* day(int dayOfMonth = 3) { return m_fixture->diary()->dayWithDate(utc(2010, 5, dayOfMonth)); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Every code: whether it is valid, its group's representative and its colour.
    void weatherTypes_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("representative");
        QTest::addColumn<QColor>("color");
        const QColor gray = rgb(0.5f, 0.5f, 0.5f);
        const QColor sun = rgb(1.0f, 1.0f, 0.0f);
        const QColor cloud = rgb(0.93f, 0.96f, 0.97f);
        const QColor showers = rgb(0.52f, 0.62f, 0.72f);
        const QColor thunderstorms = rgb(0.22f, 0.37f, 0.69f);
        const QColor flurries = rgb(0.57f, 0.72f, 0.82f);
        const QColor snow = rgb(1.0f, 1.0f, 1.0f);
        const QColor sleet = rgb(0.71f, 0.84f, 0.90f);
        const struct {
            qint64 code;
            bool valid;
            qint64 representative;
            QColor color;
        } rows[] = {
            {-1, false, -1, gray}, {0, false, 0, gray}, {1, true, 1, sun}, {2, true, 1, sun}, {3, true, 1, sun}, {4, true, 7, cloud},
            {5, true, 7, cloud}, {6, true, 7, cloud}, {7, true, 7, cloud}, {8, true, 8, rgb(0.69f, 0.72f, 0.76f)}, {9, false, 9, gray},
            {10, false, 10, gray}, {11, true, 11, rgb(0.93f, 0.93f, 0.93f)}, {12, true, 12, showers}, {13, true, 12, showers},
            {14, true, 12, showers}, {15, true, 15, thunderstorms}, {16, true, 15, thunderstorms}, {17, true, 15, thunderstorms},
            {18, true, 12, rgb(0.35f, 0.55f, 0.74f)}, {19, true, 19, flurries}, {20, true, 19, flurries}, {21, true, 19, flurries},
            {22, true, 22, snow}, {23, true, 22, snow}, {24, true, 24, rgb(0.79f, 0.88f, 0.94f)}, {25, true, 25, sleet},
            {26, true, 26, rgb(0.41f, 0.66f, 0.91f)}, {27, false, 27, gray}, {28, false, 28, gray}, {29, true, 25, sleet},
            {30, true, 30, rgb(0.90f, 0.12f, 0.15f)}, {31, true, 31, rgb(0.09f, 0.27f, 0.67f)}, {32, true, 32, rgb(0.98f, 0.81f, 0.0f)},
            {33, false, 33, gray},
        };
        for (const auto& row : rows)
            QTest::addRow("%lld", row.code) << row.code << row.valid << row.representative << row.color;
    }

    void weatherTypes()
    {
        QFETCH(qint64, code);
        QFETCH(bool, valid);
        QFETCH(qint64, representative);
        QFETCH(QColor, color);
        QCOMPARE(WeatherElement::isValidWeatherType(code), valid);
        QCOMPARE(WeatherElement::roundWeatherType(code), representative);
        QCOMPARE(WeatherElement::colorForWeatherType(code), color);
        QCOMPARE(WeatherElement::weatherTypeStringForType(code).isNull(), !valid);
    }

    void weatherTypeNamesUseTwoDigitKeys()
    {
        // The strings table names the code 7 under "Type07".
        QCOMPARE(WeatherElement::weatherTypeStringForType(7), QStringLiteral("Cloudy"));
        QCOMPARE(WeatherElement::weatherTypeStringForType(32), QStringLiteral("Windy"));
    }

    void weatherEmptiness()
    {
        WeatherElement* weather = day()->weatherElement();
        weather->setMinTemp(-3);
        weather->setMaxTemp(12);
        QVERIFY(weather->isEmpty());
        ChangeLog log(*weather, {QStringLiteral("type"), QStringLiteral("isEmpty")});
        weather->setType(18);
        QVERIFY(!weather->isEmpty());
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will type"), QStringLiteral("did type"), QStringLiteral("will isEmpty"),
                                           QStringLiteral("did isEmpty")}));
        weather->deleteContents();
        QVERIFY(weather->isEmpty());
        QCOMPARE(weather->type(), std::optional<qint64>(0));
        QCOMPARE(weather->minTemp(), std::optional<qint64>(0));
        QCOMPARE(weather->maxTemp(), std::optional<qint64>(0));
        weather->setType(std::nullopt);
        QVERIFY(weather->isEmpty());
    }

    void feelingEmptiness()
    {
        FeelingElement* feeling = day()->feelingElement();
        QVERIFY(feeling->isEmpty());
        ChangeLog log(*feeling, {QStringLiteral("value"), QStringLiteral("isEmpty")});
        feeling->setValue(0);
        QVERIFY(!feeling->isEmpty());
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will value"), QStringLiteral("will isEmpty"), QStringLiteral("did isEmpty"),
                                           QStringLiteral("did value")}));
        feeling->setValue(-2);
        QVERIFY(!feeling->isEmpty());
        feeling->deleteContents();
        QVERIFY(feeling->isEmpty());
        QCOMPARE(feeling->value(), std::nullopt);

        feeling->setValue(2);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        FeelingElement* stored = day()->feelingElement();
        QCOMPARE(stored->value(), std::optional<qint64>(2));
        QVERIFY(!stored->isEmpty());
    }

    void feelingNames_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("-3") << qint64(-3) << QStringLiteral("????");
        QTest::newRow("-2") << qint64(-2) << QStringLiteral("Very Bad");
        QTest::newRow("-1") << qint64(-1) << QStringLiteral("Bad");
        QTest::newRow("0") << qint64(0) << QStringLiteral("Normal");
        QTest::newRow("1") << qint64(1) << QStringLiteral("Good");
        QTest::newRow("2") << qint64(2) << QStringLiteral("Very Good");
        QTest::newRow("3") << qint64(3) << QStringLiteral("????");
    }

    void feelingNames()
    {
        QFETCH(qint64, value);
        QFETCH(QString, name);
        QCOMPARE(FeelingElement::stringForValue(value), name);
    }

    // Each batch adds its measured time; the sums are whole seconds, also across saves.
    void usageAddsUpAcrossFlushes()
    {
        Application* mail = Application::applicationWithBundleID(m_fixture->diary(), QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
        QCOMPARE(Application::applicationWithBundleID(m_fixture->diary(), QStringLiteral("org.example.mail"), QStringLiteral("Other name")), mail);
        QCOMPARE(mail->name(), QStringLiteral("Mail"));

        ApplicationsUsageElement* usage = day()->applicationsUsageElement();
        QVERIFY(usage->isEmpty());
        ApplicationsUsageElementItem* item = usage->itemForApplication(mail);
        QCOMPARE(usage->itemForApplication(mail), item);
        QVERIFY(!usage->isEmpty());
        item->addLaunchedSeconds(120.7);
        item->addActiveSeconds(30.4);
        item->addLaunchedSeconds(119.6);
        QCOMPARE(item->launchedDuration(), std::optional<qint64>(239));
        QCOMPARE(item->activeDuration(), std::optional<qint64>(30));
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        Application* stored = Application::applicationWithBundleID(m_fixture->diary(), QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
        ApplicationsUsageElementItem* again = day()->applicationsUsageElement()->itemForApplication(stored);
        again->addLaunchedSeconds(60.9);
        again->addActiveSeconds(0.9);
        QCOMPARE(again->launchedDuration(), std::optional<qint64>(299));
        QCOMPARE(again->activeDuration(), std::optional<qint64>(30));
        QCOMPARE(ContextAdditions::fetchObjectsOf<ApplicationsUsageElementItem>(context(), {}).size(), 1);

        // Another day has an item of its own for the same application.
        ApplicationsUsageElementItem* nextDay = day(4)->applicationsUsageElement()->itemForApplication(stored);
        QVERIFY(nextDay != again);
        QCOMPARE(stored->usageItems().size(), 2);
    }

    void musicAddsUpPerSongAndDay()
    {
        MusicElement* music = day()->musicElement();
        MusicElementItem* song = music->itemForSong(QStringLiteral("4711"), QStringLiteral("Song"), QStringLiteral("Band"), QStringLiteral("Album"));
        QCOMPARE(song->duration(), std::optional<qint64>(0));
        QVERIFY(!song->copied());
        song->addPlayedSeconds(95.8);
        QCOMPARE(music->itemForSong(QStringLiteral("4711"), QString(), QString(), QString()), song);
        song->addPlayedSeconds(4.5);
        // Each addition is truncated: the fractions of one update are not carried over.
        QCOMPARE(song->duration(), std::optional<qint64>(99));
        QCOMPARE(song->song(), QStringLiteral("Song"));
        QCOMPARE(song->interpret(), QStringLiteral("Band"));
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        MusicElement* stored = day()->musicElement();
        MusicElementItem* same = stored->itemForSong(QStringLiteral("4711"), QString(), QString(), QString());
        QVERIFY(!same->copied());
        same->addPlayedSeconds(20);
        QCOMPARE(same->duration(), std::optional<qint64>(119));

        // A copied item is not added to: the song gets a new item.
        same->setCopied(true);
        MusicElementItem* fresh = stored->itemForSong(QStringLiteral("4711"), QStringLiteral("Song"), QString(), QString());
        QVERIFY(fresh != same);
        QCOMPARE(stored->items().size(), 2);
    }

    void computerUsagePeriods()
    {
        ComputerUsageElement* computer = day()->computerUsageElement();
        QVERIFY(computer->isEmpty());
        ComputerUsageElementItem* period = ComputerUsageElementItem::insert(&context());
        period->setBeginDate(utc(2010, 5, 3, 9, 0));
        period->setEndDate(utc(2010, 5, 3, 11, 30));
        period->setElement(computer);
        QVERIFY(!computer->isEmpty());
        computer->deleteContents();
        context().processPendingChanges();
        QVERIFY(computer->isEmpty());
        QVERIFY(!computer->isDeleted());
    }
};

LORVENDALE_TEST_CORE_MAIN(MeasuredElementsTest)
#include "tst_measuredelements.moc"
