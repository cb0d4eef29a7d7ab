#include "DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/usage/ComputerUsageDurationValueTransformer.h"
#include "MacOS/daypage/usage/ComputerUsageElementView.h"
#include "MacOS/daypage/usage/ComputerUsageSlots.h"
#include "MacOS/daypage/usage/ComputerUsageViewController.h"
#include "platform/foundation/ClassRegistry.h"

#include <QtTest>

using daypagetest::DayPageFixture;
using daypagetest::day;

using Periods = QList<ComputerUsageSlots::Period>;
// The slots that are not zero.
using SlotMap = QMap<int, double>;

namespace {

const QDateTime dayStart = day(2021, 4, 6);

QDateTime at(int hour, int minute, int dayOffset = 0)
{
    return dayStart.addDays(dayOffset).addSecs(hour * 3600 + minute * 60);
}

SlotMap nonZero(const QList<double>& values)
{
    SlotMap map;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i] != 0.0)
            map.insert(int(i), values[i]);
    }
    return map;
}

ComputerUsageViewController* usageViewOf(const DayViewController& page)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (auto* view = qobject_cast<ComputerUsageViewController*>(box->elementViewController()))
            return view;
    }
    return nullptr;
}

} // namespace

class ComputerUsageViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<ComputerUsageViewController>();
        registry.registerClass<DayViewController>();
        daypagetest::setLayout({QStringLiteral("ComputerUsage")});
    }

    void slots_data()
    {
        QTest::addColumn<Periods>("periods");
        QTest::addColumn<SlotMap>("expected");
        QTest::newRow("none") << Periods{} << SlotMap{};
        QTest::newRow("half an hour") << Periods{{at(10, 0), at(10, 30)}} << SlotMap{{40, 1.0}, {41, 1.0}};
        QTest::newRow("five minutes") << Periods{{at(10, 5), at(10, 10)}} << SlotMap{{40, 1.0 / 3}};
        QTest::newRow("two in one slot") << Periods{{at(10, 0), at(10, 5)}, {at(10, 10), at(10, 15)}} << SlotMap{{40, 2.0 / 3}};
        QTest::newRow("out of order") << Periods{{at(11, 0), at(11, 15)}, {at(10, 0), at(10, 15)}} << SlotMap{{40, 1.0}, {44, 1.0}};
        QTest::newRow("same period twice") << Periods{{at(10, 0), at(10, 10)}, {at(10, 0), at(10, 10)}} << SlotMap{{40, 2.0 / 3}};
        QTest::newRow("overlapping") << Periods{{at(10, 0), at(10, 20)}, {at(10, 10), at(10, 25)}}
                                     << SlotMap{{40, 1.0}, {41, 2.0 / 3}};
        QTest::newRow("one inside another") << Periods{{at(9, 0), at(10, 30)}, {at(10, 0), at(10, 5)}}
                                            << SlotMap{{36, 1.0}, {37, 1.0}, {38, 1.0}, {39, 1.0}, {40, 1.0}, {41, 1.0}};
        QTest::newRow("from the day before") << Periods{{at(23, 0, -1), at(0, 20)}} << SlotMap{{0, 1.0}, {1, 1.0 / 3}};
        QTest::newRow("into the next day") << Periods{{at(23, 50), at(1, 0, 1)}} << SlotMap{{95, 2.0 / 3}};
        QTest::newRow("the whole day and more")
            << Periods{{at(20, 0, -1), at(4, 0, 1)}} << [] {
                   SlotMap all;
                   for (int i = 0; i < ComputerUsageSlots::slotCount; ++i)
                       all.insert(i, 1.0);
                   return all;
               }();
        QTest::newRow("ending before it begins") << Periods{{at(10, 30), at(10, 0)}} << SlotMap{};
        QTest::newRow("another day") << Periods{{at(10, 0, 1), at(11, 0, 1)}, {at(10, 0, -1), at(11, 0, -1)}} << SlotMap{};
    }
    void slots()
    {
        QFETCH(Periods, periods);
        QFETCH(SlotMap, expected);
        const QList<double> values = ComputerUsageSlots::slotValues(dayStart, dayStart.addDays(1), periods);
        QCOMPARE(values.size(), ComputerUsageSlots::slotCount);
        const SlotMap found = nonZero(values);
        QCOMPARE(found.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(qAbs(found.value(it.key()) - it.value()) < 1e-9, qPrintable(QStringLiteral("slot %1: %2").arg(it.key()).arg(found.value(it.key()))));
    }

    void hourLabelsThinOutWithWidth()
    {
        ComputerUsageElementView view;
        view.resize(3000, 120);
        QCOMPARE(view.hourLabelStep(), 1);
        view.resize(150, 120);
        QCOMPARE(view.hourLabelStep(), 3);
        // Between the two there is a width with every second hour labelled.
        QList<int> steps;
        for (int width = 150; width <= 3000; width += 10) {
            view.resize(width, 120);
            steps.append(view.hourLabelStep());
        }
        QVERIFY(steps.contains(2));
        QVERIFY(std::is_sorted(steps.rbegin(), steps.rend()));
    }

    void durations_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("90 minutes") << QVariant(90 * 60) << QStringLiteral("1 Hours");
        QTest::newRow("2 days 5 hours") << QVariant(2 * 86400 + 5 * 3600) << QStringLiteral("2 Days");
        QTest::newRow("just a day") << QVariant(86400.0) << QStringLiteral("1 Days");
        QTest::newRow("59.9 seconds") << QVariant(59.9) << QStringLiteral("59 Seconds");
        QTest::newRow("one minute") << QVariant(60) << QStringLiteral("1 Minutes");
        QTest::newRow("half a second") << QVariant(0.5) << QString();
        QTest::newRow("negative") << QVariant(-30) << QString();
        QTest::newRow("no number") << QVariant() << QString();
    }
    void durations()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QString, expected);
        QCOMPARE(ComputerUsageDurationValueTransformer().transformedValue(seconds).toString(), expected);
    }

    void pageShowsTheDaysUseAndFollowsNewPeriods()
    {
        DayPageFixture fixture;
        Day* today = fixture.diary()->dayWithDate(dayStart);
        ComputerUsageElement* element = today->computerUsageElement();
        const auto addPeriod = [&](const QDateTime& begin, const QDateTime& end) {
            auto* item = ComputerUsageElementItem::insert(&fixture.context());
            item->setBeginDate(begin);
            item->setEndDate(end);
            item->setElement(element);
        };
        addPeriod(at(8, 10), at(11, 40));
        addPeriod(at(13, 0), at(13, 20));
        const std::unique_ptr<DayViewController> page = fixture.makePage(dayStart);
        page->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->view()));
        ComputerUsageViewController* controller = usageViewOf(*page);
        QVERIFY(controller);
        ComputerUsageElementView* view = controller->usageView();
        QCOMPARE(view->usageBarHeights().at(33), 1.0);
        QCOMPARE(view->usageBarHeights().at(60), 0.0);

        addPeriod(at(15, 0), at(15, 15));
        QCOMPARE(view->usageBarHeights().at(60), 1.0);
        addPeriod(at(19, 30), at(23, 0));
        QVERIFY(page->view()->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/computer-usage-page.png")));
    }
};

LORVENDALE_TEST_MAIN(ComputerUsageViewTest)
#include "tst_computerusageview.moc"
