#include "StubDiagrams.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/diagrams/controllers/CoverFlowDiagramController.h"
#include "MacOS/diagrams/controllers/TimelineDiagramController.h"
#include "MacOS/diagrams/periods/DiagramPeriodCalculator.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"
#include "MacOS/diagrams/periods/DiagramSubPeriods.h"
#include "MacOS/diagrams/periods/WeekOfYear.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diagram.h"

#include <QApplication>
#include <QtTest>

#include <ctime>

using diarytest::utc;
using namespace diagramtest;

namespace {

// The message of what the call raised; empty when it raised nothing.
template <class Call>
QString raisedBy(Call call)
{
    try {
        call();
    } catch (const foundation::Exception& exception) {
        return exception.name();
    }
    return {};
}

void expectLogLine(const QString& message)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(message) + QStringLiteral("$")));
}

const QDateTime none;

// Each part as "first..last", in ISO dates.
QStringList described(const QList<DiagramSubPeriod>& periods)
{
    QStringList texts;
    for (const DiagramSubPeriod& period : periods)
        texts.append(period.first.date().toString(Qt::ISODate) + QStringLiteral("..") + period.last.date().toString(Qt::ISODate));
    return texts;
}

// The process's time zone, as the programs read it, for the lifetime of the object.
class SystemTimeZone {
public:
    explicit SystemTimeZone(const QByteArray& zone) : m_previous(qgetenv("TZ")), m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
        DateAdditions::updateSystemTimeZone();
    }
    ~SystemTimeZone()
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
        DateAdditions::updateSystemTimeZone();
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace

class DiagramControllersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;

    Diagram* newDiagram(std::optional<qint64> periodType, const QDateTime& start = {}, const QDateTime& end = {}, std::optional<qint64> splitUnit = {})
    {
        Diagram* diagram = Diagram::insert(&m_fixture->context());
        diagram->setDiary(m_fixture->diary());
        diagram->setType(Diagram::Bar);
        diagram->setData(Diagram::Feeling);
        diagram->setPeriodType(periodType);
        diagram->setPeriodStartDate(start);
        diagram->setPeriodEndDate(end);
        diagram->setSplitUnit(splitUnit);
        return diagram;
    }

    void addDay(Diary* diary, const QDateTime& date)
    {
        Day* day = Day::insert(&m_fixture->context());
        day->setDate(date);
        day->setDiary(diary);
    }

    std::unique_ptr<StubDiagramController> preparedController(Build build = Build::Layer)
    {
        auto controller = std::make_unique<StubDiagramController>(build);
        controller->setDiagram(newDiagram(1, utc(2010, 1, 1)));
        controller->setPeriodFrom(utc(2010, 1, 1));
        controller->setPeriodTo(utc(2010, 12, 31));
        return controller;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void periodOfADiagram_data()
    {
        QTest::addColumn<QVariant>("periodType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QList<QDateTime>>("days");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("raised");

        const QList<QDateTime> noDays;
        QTest::newRow("a year") << QVariant(1) << utc(2010, 1, 1) << none << noDays << utc(2010, 1, 1) << utc(2010, 12, 31) << QString();
        QTest::newRow("a leap February") << QVariant(3) << utc(2012, 2, 1) << none << noDays << utc(2012, 2, 1) << utc(2012, 2, 29) << QString();
        QTest::newRow("a day") << QVariant(4) << utc(2012, 3, 7) << none << noDays << utc(2012, 3, 7) << utc(2012, 3, 7) << QString();
        QTest::newRow("custom range") << QVariant(5) << utc(2012, 3, 7) << utc(2012, 4, 2) << noDays << utc(2012, 3, 7) << utc(2012, 4, 2) << QString();
        QTest::newRow("custom range ending before it starts") << QVariant(5) << utc(2012, 4, 2) << utc(2012, 3, 7) << noDays << utc(2012, 4, 2)
                                                              << utc(2012, 3, 7) << QString();
        QTest::newRow("whole diary of one day") << QVariant(0) << none << none << QList<QDateTime>{utc(2011, 6, 5)} << utc(2011, 6, 5) << utc(2011, 6, 5)
                                                << QString();
        QTest::newRow("whole diary, days stored out of order")
            << QVariant(0) << none << none << QList<QDateTime>{utc(2011, 6, 5), utc(2009, 1, 2), utc(2013, 12, 30)} << utc(2009, 1, 2) << utc(2013, 12, 30)
            << QString();
        QTest::newRow("whole diary without days") << QVariant(0) << none << none << noDays << none << none << QStringLiteral("no first day found");
        QTest::newRow("year without its start") << QVariant(1) << none << none << noDays << none << none << QStringLiteral("invalid from or to date");
        QTest::newRow("custom range without its end") << QVariant(5) << utc(2012, 3, 7) << none << noDays << none << none
                                                      << QStringLiteral("invalid from or to date");
        QTest::newRow("type 2") << QVariant(2) << utc(2012, 3, 7) << utc(2012, 4, 2) << noDays << none << none << QStringLiteral("invalid period type");
        QTest::newRow("span in units") << QVariant(6) << utc(2012, 3, 7) << utc(2012, 4, 2) << noDays << none << none << QStringLiteral("invalid period type");
        QTest::newRow("no period type") << QVariant() << utc(2012, 3, 7) << none << noDays << none << none << QStringLiteral("invalid diagram periodType");
    }

    void periodOfADiagram()
    {
        QFETCH(QVariant, periodType);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QList<QDateTime>, days);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, raised);

        for (const QDateTime& day : days)
            addDay(m_fixture->diary(), day);
        // Days of another diary in the same store are not this diagram's.
        Diary* other = Diary::insert(&m_fixture->context());
        addDay(other, utc(2001, 1, 1));
        addDay(other, utc(2030, 1, 1));
        Diagram* diagram = newDiagram(periodType.isValid() ? std::optional<qint64>(periodType.toLongLong()) : std::nullopt, start, end);

        QDateTime foundFrom;
        QDateTime foundTo;
        if (!raised.isEmpty())
            expectLogLine(raised);
        QCOMPARE(raisedBy([&] { DiagramPeriodCalculator::periodOfDiagram(diagram, &foundFrom, &foundTo); }), raised);
        QCOMPARE(foundFrom, from);
        QCOMPARE(foundTo, to);
    }

    void periodCaptions_data()
    {
        QTest::addColumn<QVariant>("periodType");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QString>("caption");

        const QString range = QStringLiteral("January 1, 2010 - December 31, 2010");
        QTest::newRow("whole diary") << QVariant(0) << utc(2010, 1, 1) << range;
        QTest::newRow("custom range") << QVariant(5) << utc(2010, 1, 1) << range;
        QTest::newRow("span in units") << QVariant(6) << utc(2010, 1, 1) << range;
        QTest::newRow("a year") << QVariant(1) << utc(2010, 1, 1) << QStringLiteral("2010");
        QTest::newRow("a month") << QVariant(3) << utc(2012, 2, 1) << QStringLiteral("February 2012");
        QTest::newRow("a day, late in the evening") << QVariant(4) << utc(2012, 2, 29, 23, 30) << QStringLiteral("February 29, 2012");
        QTest::newRow("type 2") << QVariant(2) << utc(2010, 1, 1) << QStringLiteral("raises: period type not implemented");
        QTest::newRow("no period type") << QVariant() << utc(2010, 1, 1) << QStringLiteral("raises: invalid diagram peroid type");
        QTest::newRow("no first date") << QVariant(1) << none << QStringLiteral("raises: invalid from");
    }

    void periodCaptions()
    {
        QFETCH(QVariant, periodType);
        QFETCH(QDateTime, from);
        QFETCH(QString, caption);

        Diagram* diagram = newDiagram(periodType.isValid() ? std::optional<qint64>(periodType.toLongLong()) : std::nullopt);
        QString shown;
        const QString raised = caption.startsWith(QStringLiteral("raises: ")) ? caption.mid(8) : QString();
        if (!raised.isEmpty())
            expectLogLine(raised);
        const QString raisedName = raisedBy([&] { shown = DiagramPeriodStrings::titlePeroidFromDate(from, utc(2010, 12, 31), diagram); });
        QCOMPARE(raisedName.isEmpty() ? shown : QStringLiteral("raises: ") + raisedName, caption);
    }

    void subPeriodLabels_data()
    {
        QTest::addColumn<qint64>("splitUnit");
        QTest::addColumn<qint64>("periodType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("label");

        const QDateTime april = utc(2011, 4, 1);
        QTest::newRow("year") << qint64(0) << qint64(5) << april << QStringLiteral("2011");
        QTest::newRow("second quarter, custom range") << qint64(1) << qint64(5) << april << QStringLiteral("2 2011");
        QTest::newRow("second quarter, whole diary") << qint64(1) << qint64(0) << april << QStringLiteral("2 2011");
        QTest::newRow("second quarter, a year") << qint64(1) << qint64(1) << april << QStringLiteral("2");
        QTest::newRow("last quarter, a year") << qint64(1) << qint64(1) << utc(2011, 12, 1) << QStringLiteral("4");
        QTest::newRow("first quarter, a year") << qint64(1) << qint64(1) << utc(2011, 3, 31) << QStringLiteral("1");
        QTest::newRow("month, a year") << qint64(2) << qint64(1) << april << QStringLiteral("April");
        QTest::newRow("month, custom range") << qint64(2) << qint64(5) << april << QStringLiteral("April 1, 2011");
        QTest::newRow("week, counted as the locale counts weeks") << qint64(3) << qint64(1) << utc(2011, 1, 5) << QStringLiteral("02");
        QTest::newRow("day, a year") << qint64(4) << qint64(1) << april << QStringLiteral("01 April");
        QTest::newRow("day, a month") << qint64(4) << qint64(3) << april << QStringLiteral("01");
        QTest::newRow("day, a day") << qint64(4) << qint64(4) << april << QStringLiteral("April 1, 2011");
        QTest::newRow("unknown split unit") << qint64(9) << qint64(1) << april << QStringLiteral("April 1, 2011");
    }

    void subPeriodLabels()
    {
        QFETCH(qint64, splitUnit);
        QFETCH(qint64, periodType);
        QFETCH(QDateTime, start);
        QFETCH(QString, label);

        QCOMPARE(DiagramPeriodStrings::labelForDate(start, newDiagram(periodType, {}, {}, splitUnit)), label);
    }

    void subPeriods_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("splitUnit");
        QTest::addColumn<int>("count");
        // All parts, or the first ones and the last when fewer than the count are given.
        QTest::addColumn<QStringList>("parts");

        QTest::newRow("days of a leap February") << utc(2012, 2, 1) << utc(2012, 2, 29) << qint64(Diagram::SplitDay) << 29
                                                 << QStringList{"2012-02-01..2012-02-01", "2012-02-29..2012-02-29"};
        QTest::newRow("weeks start on the period's first day, the last ends with it")
            << utc(2012, 2, 1) << utc(2012, 2, 29) << qint64(Diagram::SplitWeek) << 5
            << QStringList{"2012-02-01..2012-02-07", "2012-02-08..2012-02-14", "2012-02-15..2012-02-21", "2012-02-22..2012-02-28", "2012-02-29..2012-02-29"};
        QTest::newRow("weeks of a year, across the year's end") << utc(2010, 1, 1) << utc(2010, 12, 31) << qint64(Diagram::SplitWeek) << 53
                                                                << QStringList{"2010-01-01..2010-01-07", "2010-12-31..2010-12-31"};
        QTest::newRow("weeks across a month's end") << utc(2011, 1, 27) << utc(2011, 2, 9) << qint64(Diagram::SplitWeek) << 2
                                                    << QStringList{"2011-01-27..2011-02-02", "2011-02-03..2011-02-09"};
        QTest::newRow("months from the 31st keep to each month's end")
            << utc(2011, 1, 31) << utc(2011, 6, 30) << qint64(Diagram::SplitMonth) << 6
            << QStringList{"2011-01-31..2011-02-27", "2011-02-28..2011-03-30", "2011-03-31..2011-04-29", "2011-04-30..2011-05-30",
                           "2011-05-31..2011-06-29", "2011-06-30..2011-06-30"};
        QTest::newRow("months from the 31st in a leap year") << utc(2012, 1, 31) << utc(2012, 3, 31) << qint64(Diagram::SplitMonth) << 3
                                                             << QStringList{"2012-01-31..2012-02-28", "2012-02-29..2012-03-30", "2012-03-31..2012-03-31"};
        QTest::newRow("quarters of a year") << utc(2010, 1, 1) << utc(2010, 12, 31) << qint64(Diagram::SplitQuarter) << 4
                                            << QStringList{"2010-01-01..2010-03-31", "2010-04-01..2010-06-30", "2010-07-01..2010-09-30", "2010-10-01..2010-12-31"};
        QTest::newRow("years from a leap day") << utc(2012, 2, 29) << utc(2016, 3, 1) << qint64(Diagram::SplitYear) << 5
                                               << QStringList{"2012-02-29..2013-02-27", "2013-02-28..2014-02-27", "2014-02-28..2015-02-27",
                                                              "2015-02-28..2016-02-28", "2016-02-29..2016-03-01"};
        QTest::newRow("ten years of days") << utc(2010, 1, 1) << utc(2019, 12, 31) << qint64(Diagram::SplitDay) << 3652
                                           << QStringList{"2010-01-01..2010-01-01", "2019-12-31..2019-12-31"};
        QTest::newRow("a month cut by months") << utc(2012, 3, 7) << utc(2012, 3, 7) << qint64(Diagram::SplitMonth) << 1
                                               << QStringList{"2012-03-07..2012-03-07"};
        QTest::newRow("times of day are left out") << utc(2012, 3, 7, 17, 45) << utc(2012, 3, 9, 0, 0, 1) << qint64(Diagram::SplitDay) << 3
                                                   << QStringList{"2012-03-07..2012-03-07", "2012-03-08..2012-03-08", "2012-03-09..2012-03-09"};
        QTest::newRow("a period that ends before it starts") << utc(2012, 4, 2) << utc(2012, 3, 7) << qint64(Diagram::SplitDay) << 0 << QStringList{};
    }

    void subPeriods()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, splitUnit);
        QFETCH(int, count);
        QFETCH(QStringList, parts);

        const QList<DiagramSubPeriod> periods = DiagramSubPeriods::periodsFromDate(from, to, splitUnit);
        QCOMPARE(periods.size(), count);
        const QStringList shown = described(periods);
        if (parts.size() == count) {
            QCOMPARE(shown, parts);
        } else {
            QCOMPARE(shown.first(parts.size() - 1), parts.first(parts.size() - 1));
            QCOMPARE(shown.last(), parts.last());
        }
        // The parts follow each other without a gap, each starting at midnight.
        for (qsizetype index = 1; index < periods.size(); ++index) {
            QCOMPARE(periods[index - 1].last.addDays(1), periods[index].first);
            QCOMPARE(periods[index].first.time(), QTime(0, 0));
            QCOMPARE(periods[index].first, DiagramSubPeriods::startOfPeriod(from, splitUnit, int(index)));
        }
    }

    void aSplitUnitThatIsNoneIsRefused()
    {
        expectLogLine(QStringLiteral("period unit type '7' not supported"));
        QCOMPARE(raisedBy([] { DiagramSubPeriods::periodsFromDate(utc(2010, 1, 1), utc(2010, 2, 1), 7); }),
                 QStringLiteral("period unit type '7' not supported"));
    }

    void weeksAsTheLocaleCountsThem_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("week");

        const QLocale american(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        // Weeks from Sunday; week 1 holds 1 January.
        QTest::newRow("US: a Friday, 1 January") << american << QDate(2010, 1, 1) << 1;
        QTest::newRow("US: the Sunday after") << american << QDate(2010, 1, 3) << 2;
        QTest::newRow("US: a Saturday before the new year's week") << american << QDate(2012, 12, 29) << 52;
        QTest::newRow("US: a Sunday of the new year's week") << american << QDate(2012, 12, 30) << 1;
        QTest::newRow("US: the leap day") << american << QDate(2012, 2, 29) << 9;
        // Weeks from Monday; week 1 holds four days of the year.
        QTest::newRow("Germany: a Friday, 1 January") << german << QDate(2010, 1, 1) << 53;
        QTest::newRow("Germany: the Monday after") << german << QDate(2010, 1, 4) << 1;
        QTest::newRow("Germany: a Sunday at the year's end") << german << QDate(2012, 12, 30) << 52;
        QTest::newRow("Germany: the Monday after it") << german << QDate(2012, 12, 31) << 1;
        QTest::newRow("Germany: a year of 53 weeks") << german << QDate(2015, 12, 31) << 53;
    }

    void weeksAsTheLocaleCountsThem()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDate, day);
        QFETCH(int, week);

        QCOMPARE(WeekOfYear::weekNumber(day, locale), week);
        QLocale::setDefault(locale);
        const QString label = DiagramPeriodStrings::labelForDate(QDateTime(day, QTime(0, 0), Qt::UTC), newDiagram(1, {}, {}, Diagram::SplitWeek));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(label, QStringLiteral("%1").arg(week, 2, 10, QLatin1Char('0')));
    }

    void periodsAcrossAClockChange_data()
    {
        QTest::addColumn<qint64>("periodType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("caption");
        QTest::newRow("the month the clocks go forward") << qint64(Diagram::PeriodMonth) << utc(2012, 3, 1) << utc(2012, 3, 31) << QStringLiteral("March 2012");
        QTest::newRow("the day the clocks go forward") << qint64(Diagram::PeriodDay) << utc(2012, 3, 25) << utc(2012, 3, 25) << QStringLiteral("March 25, 2012");
        QTest::newRow("the month the clocks go back") << qint64(Diagram::PeriodMonth) << utc(2012, 10, 1) << utc(2012, 10, 31) << QStringLiteral("October 2012");
        QTest::newRow("a year of both changes") << qint64(Diagram::PeriodYear) << utc(2012, 1, 1) << utc(2012, 12, 31) << QStringLiteral("2012");
    }

    void periodsAcrossAClockChange()
    {
        QFETCH(qint64, periodType);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, to);
        QFETCH(QString, caption);

        const SystemTimeZone berlin("Europe/Berlin");
        QVERIFY(DateAdditions::systemTimeZone().hasDaylightTime());
        Diagram* diagram = newDiagram(periodType, start, {}, Diagram::SplitDay);
        QDateTime from;
        QDateTime last;
        DiagramPeriodCalculator::periodOfDiagram(diagram, &from, &last);
        QCOMPARE(from, start);
        QCOMPARE(last, to);
        QCOMPARE(DiagramPeriodStrings::titlePeroidFromDate(from, last, diagram), caption);
        // Every day is a whole day, the short and the long one alike.
        const QList<DiagramSubPeriod> days = DiagramSubPeriods::periodsFromDate(from, last, Diagram::SplitDay);
        QCOMPARE(days.size(), from.daysTo(last) + 1);
        for (const DiagramSubPeriod& day : days) {
            QCOMPARE(day.first, day.last);
            QCOMPARE(day.first.time(), QTime(0, 0));
            QCOMPARE(day.first.timeSpec(), Qt::UTC);
        }
    }

    void aLabelNeedsASplitDiagram()
    {
        expectLogLine(QStringLiteral("invalid diagram peroid type"));
        QCOMPARE(raisedBy([&] { DiagramPeriodStrings::labelForDate(utc(2011, 4, 1), newDiagram(1)); }), QStringLiteral("invalid diagram peroid type"));
        expectLogLine(QStringLiteral("invalid diagram"));
        QCOMPARE(raisedBy([&] { DiagramPeriodStrings::labelForDate(utc(2011, 4, 1), nullptr); }), QStringLiteral("invalid diagram"));
    }

    void thePeriodKeepsWholeDaysAndTheDataRangeFallsBackToIt()
    {
        StubDiagramController controller;
        controller.setPeriodFrom(utc(2010, 3, 4, 17, 45));
        controller.setPeriodTo(utc(2010, 3, 9, 0, 0, 1));
        QCOMPARE(controller.periodFrom(), utc(2010, 3, 4));
        QCOMPARE(controller.periodTo(), utc(2010, 3, 9));
        QCOMPARE(controller.dataFrom(), utc(2010, 3, 4));
        QCOMPARE(controller.dataTo(), utc(2010, 3, 9));
        controller.setDataFrom(utc(2010, 3, 5));
        QCOMPARE(controller.dataFrom(), utc(2010, 3, 5));
        QCOMPARE(controller.dataTo(), utc(2010, 3, 9));
    }

    void onceBuiltTheSettingsAreFrozen_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("raised");
        QTest::newRow("diagram") << QStringLiteral("diagram") << QStringLiteral("unable to reset diagram object because the layer is already created");
        QTest::newRow("periodFrom") << QStringLiteral("periodFrom") << QStringLiteral("unable to reset periodFrom because the layer is already created");
        QTest::newRow("periodTo") << QStringLiteral("periodTo") << QStringLiteral("unable to reset periodTo because the layer is already created");
        QTest::newRow("printing") << QStringLiteral("printing") << QStringLiteral("unable to reset printing because the layer is already created");
        QTest::newRow("dataFrom") << QStringLiteral("dataFrom") << QString();
    }

    void onceBuiltTheSettingsAreFrozen()
    {
        QFETCH(QString, setting);
        QFETCH(QString, raised);

        std::unique_ptr<StubDiagramController> controller = preparedController();
        QVERIFY(controller->layer());
        const QHash<QString, std::function<void()>> setters{
            {QStringLiteral("diagram"), [&] { controller->setDiagram(newDiagram(1, utc(2011, 1, 1))); }},
            {QStringLiteral("periodFrom"), [&] { controller->setPeriodFrom(utc(2011, 1, 1)); }},
            {QStringLiteral("periodTo"), [&] { controller->setPeriodTo(utc(2011, 1, 1)); }},
            {QStringLiteral("printing"), [&] { controller->setPrinting(true); }},
            {QStringLiteral("dataFrom"), [&] { controller->setDataFrom(utc(2010, 2, 1)); }},
        };
        if (!raised.isEmpty())
            expectLogLine(raised);
        QCOMPARE(raisedBy(setters.value(setting)), raised);
        QCOMPARE(controller->periodFrom(), utc(2010, 1, 1));
        QVERIFY(!controller->printing());
    }

    void theLayerIsBuiltAtMostOnce_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("logged");
        QTest::newRow("built") << Build::Layer << QString();
        QTest::newRow("nothing built") << Build::Nothing << QStringLiteral("'createLayer' returns nil layer");
        QTest::newRow("build raised") << Build::Raise << QStringLiteral("unable to create a diagram layer: no data for this diagram");
    }

    void theLayerIsBuiltAtMostOnce()
    {
        QFETCH(Build, build);
        QFETCH(QString, logged);

        std::unique_ptr<StubDiagramController> controller = preparedController(build);
        controller->setPrinting(true);
        if (!logged.isEmpty())
            expectLogLine(logged);
        DiagramLayer* first = controller->layer();
        DiagramLayer* second = controller->layer();
        QCOMPARE(controller->builds, 1);
        QCOMPARE(second, first);
        QCOMPARE(first != nullptr, build == Build::Layer);
        if (first)
            QVERIFY(first->printing());
    }

    void aLayerNeedsDiagramAndPeriodButTheirLackFreezesNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("logged");
        QTest::newRow("diagram") << QStringLiteral("diagram") << QStringLiteral("unable to create a diagram layer without a diagram object");
        QTest::newRow("periodFrom") << QStringLiteral("periodFrom") << QStringLiteral("unable to create a diagram layer without a _peroidFrom");
        QTest::newRow("periodTo") << QStringLiteral("periodTo") << QStringLiteral("unable to create a diagram layer without a _periodTo");
    }

    void aLayerNeedsDiagramAndPeriodButTheirLackFreezesNothing()
    {
        QFETCH(QString, missing);
        QFETCH(QString, logged);

        StubDiagramController controller;
        if (missing != QStringLiteral("diagram"))
            controller.setDiagram(newDiagram(1, utc(2010, 1, 1)));
        if (missing != QStringLiteral("periodFrom"))
            controller.setPeriodFrom(utc(2010, 1, 1));
        if (missing != QStringLiteral("periodTo"))
            controller.setPeriodTo(utc(2010, 12, 31));
        expectLogLine(logged);
        QVERIFY(!controller.layer());
        QCOMPARE(controller.builds, 0);

        controller.setDiagram(newDiagram(1, utc(2010, 1, 1)));
        controller.setPeriodFrom(utc(2010, 1, 1));
        controller.setPeriodTo(utc(2010, 12, 31));
        QVERIFY(controller.layer());
    }

    void printabilityFollowsTheKindOfController()
    {
        QVERIFY(!PlainDiagramController().isPrintable());
        QVERIFY(StubDiagramController().isPrintable());
    }

    void disposingTakesTheLayerOutOfItsTree()
    {
        std::unique_ptr<StubDiagramController> controller = preparedController();
        appkit::Layer page;
        QPointer<DiagramLayer> layer = controller->layer();
        page.addSublayer(layer);
        controller->dispose();
        QVERIFY(page.sublayers().isEmpty());
        controller.reset();
        QTRY_VERIFY(layer.isNull());
    }

    void theFactoryMakesTheControllerOfTheType()
    {
        DiagramController::registerControllerMaker(Diagram::Pie, [] { return std::make_unique<StubDiagramController>(); });
        Diagram* diagram = newDiagram(3, utc(2012, 2, 1));
        diagram->setType(Diagram::Pie);
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(diagram);
        QVERIFY(qobject_cast<LayerDiagramController*>(controller.get()));
        QCOMPARE(controller->diagram(), diagram);
        QCOMPARE(controller->periodFrom(), utc(2012, 2, 1));
        QCOMPARE(controller->periodTo(), utc(2012, 2, 29));
        QVERIFY(!controller->printing());
    }

    void timelinesAndFlowsGetTheirOwnControllersThatDoNotPrint_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("data");
        QTest::newRow("timeline") << qint64(Diagram::Timeline) << qint64(Diagram::Events);
        QTest::newRow("flow") << qint64(Diagram::Flow) << qint64(Diagram::Pictures);
    }

    void timelinesAndFlowsGetTheirOwnControllersThatDoNotPrint()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, data);

        Diagram* diagram = newDiagram(3, utc(2012, 2, 1));
        diagram->setType(type);
        diagram->setData(data);
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(diagram);
        const bool own = type == Diagram::Timeline ? bool(qobject_cast<TimelineDiagramController*>(controller.get()))
                                                   : bool(qobject_cast<CoverFlowDiagramController*>(controller.get()));
        QVERIFY(own);
        QVERIFY(!controller->isPrintable());
        QCOMPARE(controller->periodTo(), utc(2012, 2, 29));
    }

    void theFactoryRaisesForUnknownTypesAndPeriods()
    {
        Diagram* unknownType = newDiagram(1, utc(2010, 1, 1));
        unknownType->setType(9);
        const QString notImplemented = QStringLiteral("diagram type 'unknown diagram type' not implemented");
        expectLogLine(notImplemented);
        QCOMPARE(raisedBy([&] { DiagramController::controllerForDiagram(unknownType); }), notImplemented);

        expectLogLine(QStringLiteral("invalid period type"));
        QCOMPARE(raisedBy([&] { DiagramController::controllerForDiagram(newDiagram(2, utc(2010, 1, 1))); }), QStringLiteral("invalid period type"));
    }
};

LORVENDALE_TEST_MAIN(DiagramControllersTest)
#include "tst_diagramcontrollers.moc"
