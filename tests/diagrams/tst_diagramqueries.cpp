#include "DiagramDiary.h"

#include "support/TestEnvironment.h"

#include "MacOS/diagrams/periods/DiagramSubPeriods.h"
#include "MacOS/diagrams/queries/DiagramApplicationUsage.h"
#include "MacOS/diagrams/queries/DiagramComputerUsage.h"
#include "MacOS/diagrams/queries/DiagramContacts.h"
#include "MacOS/diagrams/queries/DiagramFeeling.h"
#include "MacOS/diagrams/queries/DiagramPeriodBuckets.h"
#include "MacOS/diagrams/queries/DiagramPlaces.h"
#include "MacOS/diagrams/queries/DiagramTopics.h"
#include "MacOS/diagrams/queries/DiagramWeather.h"

#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/model/Application.h"
#include "Core/model/Day.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/Diagram.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"

#include <QApplication>
#include <QtTest>

using diagramtest::DiagramDiary;
using diarytest::utc;
using Temperatures = QList<std::optional<float>>;
using UsageItems = QList<QPair<QDateTime, QDateTime>>;
using HourSums = QMap<int, double>;

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Each name with its count, "name:count", sorted.
QStringList counted(const QStringList& names, const QList<qint64>& counts)
{
    QStringList texts;
    for (qsizetype i = 0; i < names.size(); ++i)
        texts.append(QStringLiteral("%1:%2").arg(names.at(i)).arg(counts.value(i, -1)));
    texts.sort();
    return texts;
}

WeatherElementConfigurationNode* weatherSettings()
{
    return qobject_cast<WeatherElementConfigurationNode*>(ElementInfo::elementInfoForElementClass(&WeatherElement::staticEntityClass())->configuration());
}

const QDateTime march1 = utc(2012, 3, 1);
const QDateTime march31 = utc(2012, 3, 31);

} // namespace

class DiagramQueriesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DiagramDiary> m_diary;

    // Any diagram of the diary: the queries read only its diary and its store.
    Diagram* diagram() { return m_diary->diagram(Diagram::Bar, Diagram::Feeling, march1, march31); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Celsius);
    }
    void init() { m_diary = std::make_unique<DiagramDiary>(); }
    void cleanup()
    {
        m_diary.reset();
        DiagramDiary::setHideList(QVariant());
    }

    void meanFeeling_data()
    {
        QTest::addColumn<QList<std::optional<qint64>>>("values");
        QTest::addColumn<float>("mean");
        QTest::newRow("two values and a day without") << QList<std::optional<qint64>>{2, 1, std::nullopt} << 1.5f;
        QTest::newRow("one value as it is") << QList<std::optional<qint64>>{-1} << -1.0f;
        QTest::newRow("none") << QList<std::optional<qint64>>{} << 0.0f;
        QTest::newRow("none given") << QList<std::optional<qint64>>{std::nullopt, std::nullopt} << 0.0f;
        QTest::newRow("good and bad even out") << QList<std::optional<qint64>>{2, -2, 0} << 0.0f;
    }

    void meanFeeling()
    {
        QFETCH(QList<std::optional<qint64>>, values);
        QFETCH(float, mean);
        for (qsizetype i = 0; i < values.size(); ++i)
            m_diary->feeling(march1.addDays(i + 1), values.at(i));
        // Outside the range: not counted.
        m_diary->feeling(march1.addDays(-1), 2);
        m_diary->feeling(march31.addDays(1), -2);
        QVERIFY(m_diary->save());
        QCOMPARE(DiagramFeeling(*diagram()).feelingInDiary(m_diary->diary(), march1, march31), mean);
    }

    void feelingCountsOnlyTheValuesAskedFor()
    {
        for (const auto& [day, value] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{3, -2}, std::pair{4, 3}, std::pair{5, 0}})
            m_diary->feeling(utc(2012, 3, day), value);
        m_diary->feeling(utc(2012, 3, 6), std::nullopt);
        QVERIFY(m_diary->save());
        const DiagramFeeling feeling(*diagram());
        QCOMPARE(feeling.feelingOccurrencesForValues(DiagramFeeling::feelingRulerValues(), march1, march31), (QList<qint64>{1, 0, 1, 0, 2}));
        QCOMPARE(feeling.feelingOccurrencesForValues({2, 2, 5}, march1, march31), (QList<qint64>{2, 2, 0}));
        QCOMPARE(DiagramFeeling::feelingRulerLabels(), (QStringList{"Very Bad", "Bad", "Normal", "Good", "Very Good"}));
    }

    // Each part's mean from one read is the mean of that part read alone.
    void feelingsOfAllPartsAtOnceAreEachPartsOwn()
    {
        const QDateTime first = utc(2011, 11, 15);
        for (int day = 0; day < 120; ++day) {
            if (day % 7 != 3)
                m_diary->feeling(first.addDays(day), qint64(day % 5) - 2);
        }
        m_diary->feeling(first.addDays(-1), 2);
        QVERIFY(m_diary->save());
        const DiagramFeeling feeling(*diagram());
        const QList<DiagramSubPeriod> periods = DiagramSubPeriods::periodsFromDate(first, first.addDays(119), Diagram::SplitMonth);
        const QList<float> means = feeling.feelingsInPeriods(m_diary->diary(), DiagramPeriodBuckets(periods));
        QCOMPARE(means.size(), periods.size());
        for (qsizetype i = 0; i < periods.size(); ++i)
            QCOMPARE(means.at(i), feeling.feelingInDiary(m_diary->diary(), periods.at(i).first, periods.at(i).last));
    }

    void wholeStoreRanges()
    {
        const DiagramFeeling feeling(*diagram());
        const DiagramContacts contacts(*diagram());
        const DiagramWeather weather(*diagram());
        QDateTime from = utc(1999, 1, 1);
        QDateTime to = utc(1999, 1, 2);
        QVERIFY(!feeling.getEntireFeelingDateRangeFromDate(&from, &to));
        QVERIFY(!contacts.getEntireContactsDateRangeFromDate(&from, &to));
        QVERIFY(!weather.getEntireWeatherDateRangeFromDate(&from, &to));
        QCOMPARE(from, utc(1999, 1, 1));
        QCOMPARE(to, utc(1999, 1, 2));

        m_diary->feeling(utc(2012, 5, 1), 1);
        m_diary->feeling(utc(2010, 2, 3), std::nullopt);
        m_diary->persons(utc(2011, 7, 7), {QStringLiteral("Ann")});
        // Weather of no type counts for the range.
        m_diary->weather(utc(2009, 9, 9), 0, std::nullopt);
        m_diary->weather(utc(2013, 1, 1), 7, 3);
        QVERIFY(m_diary->save());
        QVERIFY(feeling.getEntireFeelingDateRangeFromDate(&from, &to));
        QCOMPARE(from, utc(2010, 2, 3));
        QCOMPARE(to, utc(2012, 5, 1));
        QVERIFY(contacts.getEntireContactsDateRangeFromDate(&from, &to));
        QCOMPARE(from, utc(2011, 7, 7));
        QCOMPARE(to, utc(2011, 7, 7));
        QVERIFY(weather.getEntireWeatherDateRangeFromDate(&from, nullptr));
        QCOMPARE(from, utc(2009, 9, 9));
    }

    void hiddenApplicationsCountNoTime_data()
    {
        QTest::addColumn<QVariant>("hideList");
        QTest::addColumn<QList<double>>("seconds");
        QTest::newRow("the file manager hidden unless told otherwise") << QVariant() << QList<double>{0, 700, 50, 0};
        QTest::newRow("the editor hidden")
            << QVariant(QVariantList{QVariantMap{{QStringLiteral("BundleID"), QStringLiteral("org.editor")}, {QStringLiteral("Hide"), true}}})
            << QList<double>{30, 0, 50, 0};
        QTest::newRow("nothing hidden") << QVariant(QVariantList{}) << QList<double>{30, 700, 50, 0};
    }

    void hiddenApplicationsCountNoTime()
    {
        QFETCH(QVariant, hideList);
        QFETCH(QList<double>, seconds);
        DiagramDiary::setHideList(hideList);
        m_diary->applicationUsage(utc(2012, 3, 2), QStringLiteral("com.apple.finder"), 30);
        m_diary->applicationUsage(utc(2012, 3, 2), QStringLiteral("org.editor"), 300);
        m_diary->applicationUsage(utc(2012, 3, 31), QStringLiteral("org.editor"), 400);
        m_diary->applicationUsage(utc(2012, 3, 5), QStringLiteral("org.player"), 50);
        m_diary->applicationUsage(utc(2012, 3, 6), QStringLiteral("org.player"), 0);
        // Only outside the range.
        m_diary->applicationUsage(utc(2012, 4, 1), QStringLiteral("org.browser"), 900);
        m_diary->applicationUsage(utc(2012, 4, 1), QStringLiteral("org.editor"), 900);
        QVERIFY(m_diary->save());
        const DiagramApplicationUsage usage(*diagram());
        const QList<Application*> applications{m_diary->application(QStringLiteral("com.apple.finder")), m_diary->application(QStringLiteral("org.editor")),
                                               m_diary->application(QStringLiteral("org.player")), m_diary->application(QStringLiteral("org.browser"))};
        QCOMPARE(usage.usageTimesOfApplications(applications, march1, march31), seconds);
        QCOMPARE(usage.applicationsOfDiary().size(), 4);
        QCOMPARE(DiagramApplicationUsage::namesOfApplications(applications), (QStringList{"finder", "editor", "player", "browser"}));
    }

    void computerUsageByHour_data()
    {
        QTest::addColumn<UsageItems>("items");
        QTest::addColumn<HourSums>("hours");
        QTest::newRow("over two hours") << UsageItems{{utc(2012, 3, 2, 9, 40), utc(2012, 3, 2, 11, 10)}}
                                        << HourSums{{9, 1200}, {10, 3600}, {11, 600}};
        QTest::newRow("past midnight into the next day's hours")
            << UsageItems{{utc(2012, 3, 2, 23, 30), utc(2012, 3, 3, 0, 30)}} << HourSums{{23, 1800}, {0, 1800}};
        QTest::newRow("two alike items count twice")
            << UsageItems{{utc(2012, 3, 2, 8), utc(2012, 3, 2, 8, 30)}, {utc(2012, 3, 2, 8), utc(2012, 3, 2, 8, 30)}}
            << HourSums{{8, 3600}};
        QTest::newRow("one that ends before it begins counts nothing")
            << UsageItems{{utc(2012, 3, 2, 8), utc(2012, 3, 2, 7)}} << HourSums{};
        QTest::newRow("a day and an hour") << UsageItems{{utc(2012, 3, 2, 12), utc(2012, 3, 3, 13)}}
                                           << HourSums{{0, 3600}, {1, 3600}, {2, 3600}, {3, 3600}, {4, 3600}, {5, 3600}, {6, 3600}, {7, 3600},
                                                                {8, 3600}, {9, 3600}, {10, 3600}, {11, 3600}, {12, 7200}, {13, 3600}, {14, 3600},
                                                                {15, 3600}, {16, 3600}, {17, 3600}, {18, 3600}, {19, 3600}, {20, 3600}, {21, 3600},
                                                                {22, 3600}, {23, 3600}};
    }

    void computerUsageByHour()
    {
        QFETCH(UsageItems, items);
        QFETCH(HourSums, hours);
        for (const auto& [begin, end] : items)
            m_diary->computerUsage(begin, end);
        m_diary->computerUsage(utc(2012, 4, 1, 10), utc(2012, 4, 1, 11));
        QVERIFY(m_diary->save());
        const DiagramComputerUsage usage(*diagram());
        const QList<double> sums = usage.computerUsagePerHourInRangeFromDate(march1, march31);
        QCOMPARE(sums.size(), 24);
        double total = 0;
        for (int hour = 0; hour < 24; ++hour) {
            QCOMPARE(sums.at(hour), hours.value(hour));
            total += hours.value(hour);
        }
        QCOMPARE(usage.computerUsageInRangeFromDate(march1, march31), total);
        QCOMPARE(DiagramComputerUsage::computerUsageHourLabels().first(), QStringLiteral("0"));
        QCOMPARE(DiagramComputerUsage::computerUsageHourLabels().last(), QStringLiteral("23"));
    }

    void contactsCountTheirDays()
    {
        for (int day = 1; day <= 5; ++day)
            m_diary->persons(utc(2012, 3, day * 3), {QStringLiteral("Ann")});
        m_diary->persons(utc(2012, 3, 1), {QStringLiteral("Bo")});
        m_diary->persons(utc(2012, 2, 29), {QStringLiteral("Bo"), QStringLiteral("Cy")});
        QVERIFY(m_diary->save());
        // A second person of the same name, as an import can leave behind.
        m_diary->persons(utc(2012, 3, 20), {QStringLiteral("Eve")});
        QVERIFY(m_diary->save());
        store::ManagedObject* eve = m_diary->day(utc(2012, 3, 20))->personsElement()->itemObjects().first()->toOne(QStringLiteral("person"));
        eve->setValue(QStringLiteral("name"), QStringLiteral("Ann"));
        QVERIFY(m_diary->save());

        const DiagramContacts contacts(*diagram());
        QList<qint64> counts;
        const QStringList names = contacts.contactsWithOccurrences(&counts, march1, march31);
        QCOMPARE(counted(names, counts), (QStringList{"Ann:1", "Ann:5", "Bo:1"}));
        // The dates of one of the two, never both.
        const QList<QDateTime> dates = contacts.datesWithContactNamed(QStringLiteral("Ann"), march1, march31);
        QVERIFY2(dates.size() == 5 || dates == QList<QDateTime>{utc(2012, 3, 20)}, qPrintable(QString::number(dates.size())));
        QCOMPARE(contacts.datesWithContactNamed(QStringLiteral("Bo"), march1, march31), QList<QDateTime>{march1});
        QVERIFY(contacts.datesWithContactNamed(QStringLiteral("Nobody"), march1, march31).isEmpty());
    }

    void topicsAndPlacesMostFrequentFirst()
    {
        m_diary->topics(march1, {QStringLiteral("work"), QStringLiteral("sport")});
        m_diary->topics(utc(2012, 3, 15), {QStringLiteral("work")});
        m_diary->topics(march31, {QStringLiteral("work"), QStringLiteral("music")});
        m_diary->topics(utc(2012, 4, 1), {QStringLiteral("music"), QStringLiteral("travel")});
        m_diary->places(utc(2012, 3, 3), {QStringLiteral("Oslo")});
        m_diary->places(utc(2012, 3, 4), {QStringLiteral("Oslo"), QStringLiteral("Rome")});
        QVERIFY(m_diary->save());
        // Two topics of one name are two entries.
        auto* twin = Topic::insert(&m_diary->context());
        twin->setName(QStringLiteral("sport"));
        twin->setDiary(m_diary->diary());
        auto* item = TopicElementItem::insert(&m_diary->context());
        item->setTopic(twin);
        item->setElement(m_diary->day(utc(2012, 3, 9))->topicElement());
        QVERIFY(m_diary->save());

        QList<qint64> counts;
        const QStringList topics = DiagramTopics(*diagram()).topicsWithOccurrences(&counts, march1, march31);
        QCOMPARE(topics.first(), QStringLiteral("work"));
        QCOMPARE(counts.first(), 3);
        QCOMPARE(counted(topics, counts), (QStringList{"music:1", "sport:1", "sport:1", "work:3"}));
        QVERIFY(std::is_sorted(counts.cbegin(), counts.cend(), std::greater<>()));
        const QStringList places = DiagramPlaces(*diagram()).placesWithOccurrences(&counts, march1, march31);
        QCOMPARE(places, (QStringList{"Oslo", "Rome"}));
        QCOMPARE(counts, (QList<qint64>{2, 1}));
        QVERIFY(DiagramTopics(*diagram()).topicsWithOccurrences(nullptr, utc(2013, 1, 1), utc(2013, 12, 31)).isEmpty());
    }

    void temperatures()
    {
        m_diary->weather(utc(2012, 3, 2), 7, 20);
        m_diary->weather(utc(2012, 3, 3), 11, 24);
        m_diary->weather(utc(2012, 3, 4), 0, 40);
        m_diary->weather(utc(2012, 3, 5), 2, 10);
        m_diary->weather(utc(2012, 3, 6), 3, 12);
        m_diary->weather(utc(2012, 3, 7), 1, -3);
        m_diary->weather(utc(2012, 4, 7), 1, 35);
        QVERIFY(m_diary->save());
        const DiagramWeather weather(*diagram());
        float minimum = 1;
        float maximum = 1;
        weather.weatherTempMin(&minimum, &maximum, march1, march31);
        QCOMPARE(minimum, -3.0f);
        QCOMPARE(maximum, 24.0f);
        weather.weatherTempMin(&minimum, &maximum, utc(2012, 3, 4), utc(2012, 3, 4));
        QCOMPARE(minimum, 0.0f);
        QCOMPARE(maximum, 0.0f);

        // 10 counts in 10 ... 12, 12 in the next.
        QCOMPARE(weather.weatherTempOccurrencesFromTemp(10, 12, march1, march31), 1);
        QCOMPARE(weather.weatherTempOccurrencesInIntervals({{10, 12}, {12, 14}, {-10, 30}}, march1, march31), (QList<int>{1, 1, 5}));

        float mean = -99;
        QVERIFY(weather.averageWeatherTemp(&mean, utc(2012, 3, 2), utc(2012, 3, 4)));
        QCOMPARE(mean, 22.0f);
        QVERIFY(!weather.averageWeatherTemp(&mean, utc(2012, 3, 4), utc(2012, 3, 4)));
        QCOMPARE(mean, 22.0f);
        const QList<DiagramSubPeriod> weeks = DiagramSubPeriods::periodsFromDate(utc(2012, 2, 28), utc(2012, 3, 20), Diagram::SplitWeek);
        const Temperatures means = weather.averageWeatherTempsInPeriods(DiagramPeriodBuckets(weeks));
        QCOMPARE(means.size(), weeks.size());
        for (qsizetype i = 0; i < weeks.size(); ++i) {
            float own = 0;
            const bool has = weather.averageWeatherTemp(&own, weeks.at(i).first, weeks.at(i).last);
            QCOMPARE(means.at(i).has_value(), has);
            if (has)
                QCOMPARE(*means.at(i), own);
        }
    }

    void weatherTypesCountUnderTheirGroup()
    {
        m_diary->weather(utc(2012, 3, 2), 2, 20);
        m_diary->weather(utc(2012, 3, 3), 3, 20);
        m_diary->weather(utc(2012, 3, 4), 1, 20);
        m_diary->weather(utc(2012, 3, 5), 29, 20);
        m_diary->weather(utc(2012, 3, 6), 27, 20);
        QVERIFY(m_diary->save());
        QStringList names;
        QList<qint64> counts;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid weather type: 27$")));
        const QList<qint64> types = DiagramWeather(*diagram()).weatherTypesWithNames(&names, &counts, march1, march31);
        QStringList found;
        for (qsizetype i = 0; i < types.size(); ++i)
            found.append(QStringLiteral("%1:%2:%3").arg(types.at(i)).arg(counts.at(i)).arg(names.at(i) == WeatherElement::weatherTypeStringForType(types.at(i)) ? QStringLiteral("named") : QStringLiteral("unnamed")));
        found.sort();
        QCOMPARE(found, (QStringList{"1:3:named", "25:1:named"}));
    }

    void missingTemperaturesAreFilledIn_data()
    {
        QTest::addColumn<Temperatures>("values");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<Temperatures>("expected");
        QTest::newRow("between, before and after") << Temperatures{std::nullopt, 10, std::nullopt, std::nullopt, 16, std::nullopt} << true
                                                   << Temperatures{10, 10, 12, 14, 16, 16};
        QTest::newRow("none at all") << Temperatures{std::nullopt, std::nullopt} << false << Temperatures{std::nullopt, std::nullopt};
        QTest::newRow("empty") << Temperatures{} << true << Temperatures{};
        QTest::newRow("nothing missing") << Temperatures{3, -4} << true << Temperatures{3, -4};
        QTest::newRow("below zero") << Temperatures{-6, std::nullopt, 0} << true << Temperatures{-6, -3, 0};
    }

    void missingTemperaturesAreFilledIn()
    {
        QFETCH(Temperatures, values);
        QFETCH(bool, filled);
        QFETCH(Temperatures, expected);
        QCOMPARE(DiagramWeather::interpolateMissingTempValues(values), filled);
        QCOMPARE(values, expected);
    }

    void temperatureLabelsInTheUsersUnit()
    {
        QCOMPARE(DiagramWeather::weatherLabelForRangeFrom(10, 12), QStringLiteral("10 ... 12 \u00B0C"));
        QCOMPARE(DiagramWeather::weatherLabelForRangeFrom(7, 7), QStringLiteral("7 \u00B0C"));
        QCOMPARE(DiagramWeather::tempLabelsForIntegerValues({-10, 0, 10}), (QStringList{"-10 \u00B0C", "0 \u00B0C", "10 \u00B0C"}));
        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Fahrenheit);
        const QString fahrenheit = DiagramWeather::weatherLabelForRangeFrom(10, 12);
        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Celsius);
        QCOMPARE(fahrenheit, QStringLiteral("50 ... 53 \u00B0F"));
    }

    // What the day page has not saved yet counts: the diagram answers for the diary as it is.
    void unsavedEntriesCount()
    {
        m_diary->feeling(utc(2012, 3, 2), 2);
        QVERIFY(m_diary->save());
        m_diary->feeling(utc(2012, 3, 3), -1);
        QCOMPARE(DiagramFeeling(*diagram()).feelingInDiary(m_diary->diary(), march1, march31), 0.5f);
    }
};

LORVENDALE_TEST_MAIN(DiagramQueriesTest)
#include "tst_diagramqueries.moc"
