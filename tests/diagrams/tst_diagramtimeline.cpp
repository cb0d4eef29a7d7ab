#include "DiagramDiary.h"
#include "LayerEvents.h"

#include "support/TestEnvironment.h"

#include "MacOS/diagrams/controllers/TimelineDiagramController.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/timeline/TimelineDiagramDayLayer.h"
#include "MacOS/diagrams/timeline/TimelineDiagramDayParts.h"
#include "MacOS/diagrams/timeline/TimelineDiagramLayer.h"

#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Diagram.h"
#include "Core/model/NewsElementItem.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/layers/LayerRenderer.h"
#include "platform/appkit/layers/TextLayer.h"

#include <QApplication>
#include <QtTest>

using diagramtest::DiagramDiary;
using diagramtest::LayerEvents;
using diarytest::utc;

namespace {

std::shared_ptr<const TimelineEntry> entryAt(const QDateTime& date, double duration = 0, const QString& title = QStringLiteral("entry"))
{
    return std::make_shared<TimelineEntry>(title, date, duration);
}

// One entry on each of the days, counted from 1 March 2012, at noon.
TimelineEntries entriesOnDays(const QList<int>& days)
{
    TimelineEntries entries;
    for (const int day : days)
        entries.append(entryAt(utc(2012, 3, 1, 12).addDays(day), 0, QStringLiteral("day %1").arg(day)));
    return entries;
}

TimelineEntries entriesOnDayRange(int count)
{
    QList<int> days;
    for (int day = 0; day < count; ++day)
        days.append(day);
    return entriesOnDays(days);
}

// Hears the entries a timeline reports.
class ClickedEntries : public QObject, public TimelineDiagramLayerDelegate {
public:
    void timelineDiagramLayerEntryClicked(const TimelineEntry& entry) override { titles.append(entry.title()); }
    QStringList titles;
};

} // namespace

class DiagramTimelineTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DiagramDiary> m_diary;
    std::unique_ptr<LayerMouseHandlerView> m_view;

    // A timeline of the entries laid out at the size.
    static std::unique_ptr<TimelineDiagramLayer> laidOut(const TimelineEntries& entries, const QSizeF& size = QSizeF(800, 600), QObject* delegate = nullptr)
    {
        auto timeline = std::make_unique<TimelineDiagramLayer>();
        timeline->setDelegate(delegate);
        timeline->setEntries(entries);
        timeline->setFrame(QRectF(QPointF(0, 0), size));
        timeline->layoutIfNeeded();
        return timeline;
    }

    // A timeline filling a view, which routes the pointer to its layers.
    TimelineDiagramLayer& shown(const TimelineEntries& entries, QObject* delegate)
    {
        m_view = std::make_unique<LayerMouseHandlerView>();
        m_view->resize(800, 600);
        auto* timeline = new TimelineDiagramLayer;
        timeline->setDelegate(delegate);
        timeline->setEntries(entries);
        m_view->setLayer(timeline);
        timeline->layoutIfNeeded();
        return *timeline;
    }

    QPointF viewPointOf(const appkit::Layer& layer, const QPointF& inLayer) const
    {
        const QPointF inRoot = layer.convertPointToLayer(inLayer, m_view->layer());
        return QPointF(inRoot.x(), m_view->height() - inRoot.y());
    }

    static QList<qsizetype> enabledIndexes(const TimelineDiagramLayer& timeline)
    {
        QList<qsizetype> enabled;
        for (qsizetype i = 0; i < timeline.dayLayers().size(); ++i) {
            if (timeline.dayLayers().at(i)->enabled())
                enabled.append(i);
        }
        return enabled;
    }

    // Where a day block lies in the content area as scrolled: its lowest and highest y.
    static std::pair<double, double> shownSpan(const TimelineDiagramLayer& timeline, const TimelineDiagramDayLayer& day)
    {
        const double shift = timeline.contentLayer()->sublayerTransform().map(QPointF(0, 0)).y();
        return {day.frame().top() + shift, day.frame().bottom() + shift};
    }

    TimelineDiagramController* controllerOf(Diagram* diagram, std::unique_ptr<DiagramController>& controller)
    {
        controller = DiagramController::controllerForDiagram(diagram);
        return qobject_cast<TimelineDiagramController*>(controller.get());
    }

    static bool nearly(const QRectF& a, const QRectF& b)
    {
        return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01 && qAbs(a.width() - b.width()) < 0.01 && qAbs(a.height() - b.height()) < 0.01;
    }

    static QStringList titlesOf(const TimelineEntries& entries)
    {
        QStringList titles;
        for (const std::shared_ptr<const TimelineEntry>& entry : entries)
            titles.append(entry->title());
        return titles;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_diary = std::make_unique<DiagramDiary>(); }
    void cleanup()
    {
        m_view.reset();
        TimelineDiagramController::setEntryOpeners({});
        // Layers taken out of their tree go at the next turns of the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_diary.reset();
    }

    void dayBlocksAreAsHighAsTheirRows_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<double>("dayHeight");
        QTest::newRow("one entry") << 1 << 45.0;
        QTest::newRow("three entries") << 3 << 85.0;
    }

    void dayBlocksAreAsHighAsTheirRows()
    {
        QFETCH(int, entries);
        QFETCH(double, dayHeight);
        TimelineEntries sameDay;
        for (int i = 0; i < entries; ++i)
            sameDay.append(entryAt(utc(2012, 3, 1, 8 + i)));
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(sameDay);
        QCOMPARE(timeline->dayLayers().size(), 1);
        QCOMPARE(timeline->dayLayers().first()->frame().height(), dayHeight);
        // The days stack from 10 points below the top; the scroll bar counts that gap.
        QCOMPARE(timeline->scrollbarLayer()->totalSize(), float(10 + dayHeight));
        QCOMPARE(timeline->dayLayers().first()->frame().bottom(), timeline->contentLayer()->bounds().height() - 10);
        // The rows follow the title band downward.
        TimelineDiagramDayLayer* day = timeline->dayLayers().first();
        day->layoutIfNeeded();
        QCOMPARE(day->titleLayer()->frame(), QRectF(0, dayHeight - 25, day->bounds().width(), 25));
        QCOMPARE(day->entryLayers().last()->frame().y(), 0.0);
    }

    void theScrollBarStandsUprightBesideTheContent()
    {
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(entriesOnDays({0}));
        // Turned by a single-precision quarter turn: nearly whole points.
        QVERIFY(nearly(timeline->scrollbarLayer()->frame(), QRectF(770, 10, 20, 580)));
        QVERIFY(nearly(timeline->contentOuterMaskLayer()->frame(), QRectF(0, 0, 760, 590)));
    }

    void huesCycleEveryThirtyTwoCalendarDays_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<double>>("hues");
        QTest::newRow("first, 32 and 33 days later") << QList<int>{0, 32, 33} << QList<double>{0, 0, 1.0 / 32};
        QTest::newRow("blocks without gaps still count days") << QList<int>{0, 5, 6} << QList<double>{0, 5.0 / 32, 6.0 / 32};
    }

    void huesCycleEveryThirtyTwoCalendarDays()
    {
        QFETCH(QList<int>, days);
        QFETCH(QList<double>, hues);
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(entriesOnDays(days));
        QCOMPARE(timeline->dayLayers().size(), hues.size());
        for (qsizetype i = 0; i < hues.size(); ++i)
            QCOMPARE(qRound(timeline->dayLayers().at(i)->dayColor().hsvHueF() * 3200), qRound(hues.at(i) * 3200));
    }

    void entriesOutOfOrderMakeABlockPerRunOfOneDay()
    {
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(entriesOnDays({0, 1, 0}));
        QCOMPARE(timeline->dayLayers().size(), 3);
        QCOMPARE(timeline->dayLayers().at(0)->date(), timeline->dayLayers().at(2)->date());
        QCOMPARE(timeline->dayLayers().at(0)->date(), utc(2012, 3, 1));
    }

    void aShortTimelineShowsEveryDayWithoutScrolling()
    {
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(entriesOnDays({0, 1, 2}));
        QCOMPARE(timeline->contentLayer()->sublayerTransform(), QMatrix4x4());
        timeline->scrollbarLayer()->layoutIfNeeded();
        QVERIFY(timeline->scrollbarLayer()->handle()->isHidden());
        QCOMPARE(enabledIndexes(*timeline), (QList<qsizetype>{0, 1, 2}));
    }

    void aLongTimelineOpensAtItsEndAndCarriesOnlyTheDaysInView()
    {
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(entriesOnDayRange(400));
        const double contentHeight = timeline->contentLayer()->bounds().height();
        const auto checkOnlyDaysInViewEnabled = [&] {
            const QList<TimelineDiagramDayLayer*>& days = timeline->dayLayers();
            for (const TimelineDiagramDayLayer* day : days) {
                const auto [low, high] = shownSpan(*timeline, *day);
                const bool inView = high > 0 && low < contentHeight - 10;
                if (inView != day->enabled())
                    return false;
                if (day->enabled() != !day->sublayers().isEmpty())
                    return false;
            }
            return true;
        };
        QCOMPARE(timeline->scrollbarLayer()->scrollPosition(), 0.0f);
        QCOMPARE(enabledIndexes(*timeline).last(), 399);
        QVERIFY(qAbs(shownSpan(*timeline, *timeline->dayLayers().last()).first) < 0.01);
        QVERIFY(checkOnlyDaysInViewEnabled());
        QVERIFY(enabledIndexes(*timeline).size() < 16);

        // At the top the probe lies half a point inside the first day's top edge.
        ScrollbarLayer& bar = *timeline->scrollbarLayer();
        bar.setScrollPosition(bar.totalSize() - bar.pageSize());
        QCOMPARE(enabledIndexes(*timeline).first(), 0);
        QVERIFY(checkOnlyDaysInViewEnabled());

        // The wheel moves the position by its vertical delta, in lines of the desktop's length.
        const double lines = 4500 / TimelineDiagramLayer::pointsPerWheelLine();
        QVERIFY(timeline->scrollWheel(QSizeF(30, -lines)));
        QCOMPARE(bar.scrollPosition(), bar.totalSize() - bar.pageSize() - 4500);
        QCOMPARE(enabledIndexes(*timeline).first(), 100);
        QVERIFY(checkOnlyDaysInViewEnabled());
    }

    void rowsReportDoubleClicksOnly()
    {
        ClickedEntries clicked;
        TimelineDiagramLayer& timeline = shown(entriesOnDays({0, 1}), &clicked);
        TimelineDiagramDayLayer* last = timeline.dayLayers().last();
        last->layoutIfNeeded();
        QVERIFY(last->enabled());
        LayerEvents events(*m_view);
        const QPointF row = viewPointOf(*last->entryLayers().first(), QPointF(300, 10));
        events.move(row);
        events.click(row);
        QVERIFY(clicked.titles.isEmpty());
        events.click(row);
        QCOMPARE(clicked.titles, QStringList{QStringLiteral("day 1")});
        // A click long after is a single click again.
        events.wait(5000);
        events.click(row);
        QCOMPARE(clicked.titles.size(), 1);
        // The title band reports nothing.
        const QPointF band = viewPointOf(*last->titleLayer(), QPointF(300, 12));
        events.click(band);
        events.click(band);
        QCOMPARE(clicked.titles.size(), 1);
    }

    void theHoveredRowGlows()
    {
        ClickedEntries clicked;
        TimelineDiagramLayer& timeline = shown(entriesOnDays({0}), &clicked);
        TimelineDiagramDayLayer* day = timeline.dayLayers().first();
        day->layoutIfNeeded();
        TimelinediagramDayEntryLayer* row = day->entryLayers().first();
        LayerEvents events(*m_view);
        events.move(viewPointOf(*row, QPointF(300, 10)));
        QCOMPARE(row->shadowOpacity(), 1.0);
        QCOMPARE(row->shadowRadius(), 3.0);
        events.move(QPointF(5, 5));
        QCOMPARE(row->shadowOpacity(), 0.0);
    }

    void rowsShowTheSpanOfWhatLasts_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("time");
        QTest::newRow("an event of 90 minutes") << utc(2012, 3, 1, 9) << 5400.0 << QStringLiteral("9:00 AM - 10:30 AM");
        QTest::newRow("a moment") << utc(2012, 3, 1, 9) << 0.0 << QStringLiteral("9:00 AM");
        QTest::newRow("ending before it begins") << utc(2012, 3, 1, 9) << -600.0 << QStringLiteral("9:00 AM");
        QTest::newRow("no date") << QDateTime() << 600.0 << QString();
    }

    void rowsShowTheSpanOfWhatLasts()
    {
        QFETCH(QDateTime, date);
        QFETCH(double, duration);
        QFETCH(QString, time);
        QCOMPARE(TimelinediagramDayEntryLayer::timeText(TimelineEntry(QStringLiteral("x"), date, duration)), time);
    }

    void theTimelineDraws()
    {
        const std::unique_ptr<TimelineDiagramLayer> timeline = laidOut(entriesOnDays({0, 1}));
        const QImage image = appkit::LayerRenderer::renderToImage(*timeline, QSize(800, 600), 1, 0);
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/timeline.png"));
        // The last day's band at the bottom: its colour (day 1's hue) lightened toward white.
        const TimelineDiagramDayLayer* last = timeline->dayLayers().last();
        const QColor band = image.pixelColor(20, int(600 - last->frame().bottom() + 3));
        QVERIFY2(band.red() > 150 && band.green() > 100 && band.blue() < 200, qPrintable(band.name()));
        // The fade at the right edge of the content leaves the far right of the band dark.
        QVERIFY(image.pixelColor(755, int(600 - last->frame().bottom() + 12)).alpha() < 60);
    }

    void theTimelineListsThePeriodsKeptEntriesInDateOrder_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::newRow("events") << qint64(Diagram::Events);
        QTest::newRow("news") << qint64(Diagram::News);
    }

    void theTimelineListsThePeriodsKeptEntriesInDateOrder()
    {
        QFETCH(qint64, data);
        const bool events = data == Diagram::Events;
        const auto add = [&](const QDateTime& filed, const QDateTime& at, const QString& title, bool deleted) {
            if (events)
                m_diary->event(filed, at, at.addSecs(3600), title, deleted);
            else
                m_diary->news(filed, at, title, deleted);
        };
        add(utc(2012, 3, 10), utc(2012, 3, 10, 15), QStringLiteral("late"), false);
        add(utc(2012, 3, 10), utc(2012, 3, 10, 8), QStringLiteral("early"), false);
        add(utc(2012, 3, 11), utc(2012, 3, 11, 9), QStringLiteral("deleted"), true);
        // Filed under the last day of the period, dated after it.
        add(utc(2012, 3, 31), utc(2012, 4, 2, 9), QStringLiteral("filed in March"), false);
        add(utc(2012, 4, 1), utc(2012, 4, 1, 9), QStringLiteral("April"), false);
        QVERIFY(m_diary->save());

        std::unique_ptr<DiagramController> controller;
        TimelineDiagramController* timeline = controllerOf(m_diary->diagram(Diagram::Timeline, data, utc(2012, 3, 1), utc(2012, 3, 31)), controller);
        QVERIFY(timeline);
        auto* layer = qobject_cast<TimelineDiagramLayer*>(timeline->layer());
        QVERIFY(layer);
        QCOMPARE(titlesOf(layer->entries()), (QStringList{QStringLiteral("early"), QStringLiteral("late"), QStringLiteral("filed in March")}));
        const double duration = layer->entries().last()->duration();
        QCOMPARE(duration, events ? 3600.0 : 0.0);
        layer->setFrame(QRectF(0, 0, 800, 600));
        layer->layoutIfNeeded();
        // The entry filed under 31 March stands under the day it begins.
        QCOMPARE(layer->dayLayers().last()->date(), utc(2012, 4, 2));
        DisposeCenter::sharedCenter().disposeRef(&controller);
    }

    void aPeriodWithoutEntriesShowsItsNotice_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("events") << qint64(Diagram::Events) << QStringLiteral("There are no calendar events in this period.");
        QTest::newRow("news") << qint64(Diagram::News) << QStringLiteral("There are no news in this period.");
    }

    void aPeriodWithoutEntriesShowsItsNotice()
    {
        QFETCH(qint64, data);
        QFETCH(QString, message);
        m_diary->event(utc(2012, 4, 3), utc(2012, 4, 3, 9), utc(2012, 4, 3, 10), QStringLiteral("April"));
        m_diary->news(utc(2012, 4, 3), utc(2012, 4, 3, 9), QStringLiteral("April"));
        std::unique_ptr<DiagramController> controller;
        TimelineDiagramController* timeline = controllerOf(m_diary->diagram(Diagram::Timeline, data, utc(2012, 3, 1), utc(2012, 3, 31)), controller);
        auto* notice = qobject_cast<NotEnoughDataDiagramLayer*>(timeline->layer());
        QVERIFY(notice);
        QCOMPARE(notice->message(), message);
        DisposeCenter::sharedCenter().disposeRef(&controller);
    }

    void otherDataCannotBeATimeline()
    {
        std::unique_ptr<DiagramController> controller;
        TimelineDiagramController* timeline = controllerOf(m_diary->diagram(Diagram::Timeline, Diagram::Feeling, utc(2012, 3, 1), utc(2012, 3, 31)), controller);
        // Logged where it is raised and where the build ends.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("data type 'Feeling' as key not implemented$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create a diagram layer: data type 'Feeling' as key not implemented$")));
        QVERIFY(!timeline->layer());
        DisposeCenter::sharedCenter().disposeRef(&controller);
    }

    void doubleClickedEntriesOpenAsOnTheDayPage()
    {
        NewsElementItem* article = m_diary->news(utc(2012, 3, 5), utc(2012, 3, 5, 9), QStringLiteral("article"));
        CalendarElementEvent* meeting = m_diary->event(utc(2012, 3, 5), utc(2012, 3, 5, 9), utc(2012, 3, 5, 10), QStringLiteral("meeting"));
        QList<NewsElementItem*> opened;
        QList<CalendarElementEvent*> shownEvents;
        TimelineDiagramController::setEntryOpeners({[&](NewsElementItem* item) { opened.append(item); return true; },
                                                    [&](CalendarElementEvent* event) { shownEvents.append(event); return true; }});

        std::unique_ptr<DiagramController> news;
        std::unique_ptr<DiagramController> calendar;
        TimelineDiagramController* newsTimeline = controllerOf(m_diary->diagram(Diagram::Timeline, Diagram::News, utc(2012, 3, 1), utc(2012, 3, 31)), news);
        TimelineDiagramController* eventTimeline = controllerOf(m_diary->diagram(Diagram::Timeline, Diagram::Events, utc(2012, 3, 1), utc(2012, 3, 31)), calendar);
        QVERIFY(newsTimeline->layer() && eventTimeline->layer());
        newsTimeline->timelineDiagramLayerEntryClicked(*newsTimeline->timelineNewsEntries().first());
        eventTimeline->timelineDiagramLayerEntryClicked(*eventTimeline->timelineCalendarEntries().first());
        QCOMPARE(opened, QList<NewsElementItem*>{article});
        QCOMPARE(shownEvents, QList<CalendarElementEvent*>{meeting});
        // An entry of the other kind is not this timeline's: nothing opens.
        newsTimeline->timelineDiagramLayerEntryClicked(*eventTimeline->timelineCalendarEntries().first());
        QCOMPARE(shownEvents.size(), 1);
        DisposeCenter::sharedCenter().disposeRef(&news);
        DisposeCenter::sharedCenter().disposeRef(&calendar);
    }
};

LORVENDALE_TEST_MAIN(DiagramTimelineTest)
#include "tst_diagramtimeline.moc"
