#include "LayerEvents.h"

#include "support/TestEnvironment.h"

#include "MacOS/diagrams/layers/DiagramTimers.h"
#include "MacOS/diagrams/scrollbar/ScrollbarLayer.h"
#include "MacOS/shell/layers/LayerMouseHandlerView.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using diagramtest::LayerEvents;

namespace {

// Hears every position the scroll bar settles on.
class Positions : public ScrollbarLayerDelegate {
public:
    void scrollbarChangedScrollPosition(ScrollbarLayer&, float position) override { heard.append(position); }
    QList<float> heard;
};

} // namespace

class DiagramScrollbarTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ManualDiagramTimers> m_timers;
    std::unique_ptr<LayerMouseHandlerView> m_view;
    ScrollbarLayer* m_bar = nullptr;
    Positions m_positions;

    // A scroll bar filling a view of the size, shown and laid out.
    ScrollbarLayer& shownBar(float total, float page, const QSize& size = QSize(300, 20))
    {
        m_view = std::make_unique<LayerMouseHandlerView>();
        m_view->resize(size);
        m_bar = new ScrollbarLayer;
        m_view->setLayer(m_bar);
        m_bar->setTotalSize(total);
        m_bar->setPageSize(page);
        m_bar->setScrollbarDelegate(&m_positions);
        m_bar->layoutIfNeeded();
        return *m_bar;
    }

    // The middle of a sublayer in the view's coordinates.
    QPointF viewPointOf(const appkit::Layer& layer, const QPointF& inLayer) const
    {
        const QPointF inRoot = layer.convertPointToLayer(inLayer, m_bar);
        return QPointF(inRoot.x(), m_view->height() - inRoot.y());
    }

private Q_SLOTS:
    void init()
    {
        m_timers = std::make_shared<ManualDiagramTimers>();
        DiagramTimers::replaceShared(m_timers);
        m_positions.heard.clear();
    }

    void cleanup()
    {
        m_view.reset();
        m_bar = nullptr;
        DiagramTimers::replaceShared(nullptr);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void positionsAreClampedToTheContent_data()
    {
        QTest::addColumn<float>("total");
        QTest::addColumn<float>("page");
        QTest::addColumn<float>("wanted");
        QTest::addColumn<float>("position");
        QTest::addColumn<bool>("handleShown");
        QTest::newRow("a fresh scroll bar") << 0.0f << 0.0f << 5.0f << 0.0f << false;
        QTest::newRow("a page larger than the content") << 100.0f << 200.0f << 50.0f << 0.0f << false;
        QTest::newRow("beyond the end") << 100.0f << 40.0f << 80.0f << 60.0f << true;
        QTest::newRow("before the start") << 100.0f << 40.0f << -5.0f << 0.0f << true;
        QTest::newRow("inside") << 100.0f << 40.0f << 12.5f << 12.5f << true;
    }

    void positionsAreClampedToTheContent()
    {
        QFETCH(float, total);
        QFETCH(float, page);
        QFETCH(float, wanted);
        QFETCH(float, position);
        QFETCH(bool, handleShown);

        ScrollbarLayer& bar = shownBar(total, page);
        bar.setScrollPosition(wanted);
        bar.layoutIfNeeded();
        QCOMPARE(bar.scrollPosition(), position);
        QCOMPARE(m_positions.heard, QList<float>{position});
        QCOMPARE(!bar.handle()->isHidden(), handleShown);
    }

    void aSmallerTotalKeepsThePositionUntilTheNextChange()
    {
        ScrollbarLayer& bar = shownBar(1000, 100);
        bar.setScrollPosition(800);
        bar.setTotalSize(300);
        QCOMPARE(bar.scrollPosition(), 800.0f);
        bar.setPageSize(100);
        QCOMPARE(bar.scrollPosition(), 200.0f);
        // Every change is told, also one that leaves the position as it was.
        bar.setScrollPosition(200);
        QCOMPARE(m_positions.heard, (QList<float>{800, 200, 200}));
    }

    void theTrackAndTheHandleMapTheMovingArea()
    {
        // 300 × 20: the moving area begins at 1.5 × 20 − 2 and is 300 − 3 × 20 + 4 long.
        ScrollbarLayer& bar = shownBar(1000, 250);
        QCOMPARE(bar.movingAreaLeft(), 28.0f);
        QCOMPARE(bar.movingAreaWidth(), 244.0f);
        QCOMPARE(bar.handle()->bounds().width(), 61.0);
        bar.setScrollPosition(500);
        bar.layoutIfNeeded();
        QCOMPARE(bar.handle()->position().x(), 28.0 + 244.0 * 500 / 1000);
    }

    void aNarrowHandleIsWidenedAndDraggingFollowsTheShorterArea()
    {
        ScrollbarLayer& bar = shownBar(10000, 10);
        LayerEvents events(*m_view);
        // 244 × 10 / 10000 would be under a point: the handle is 30 wide and the area shrinks.
        QCOMPARE(bar.handle()->bounds().width(), 30.0);
        const float area = 244.0f - (30.0f - 0.244f);
        QCOMPARE(bar.movingAreaWidth(), area);
        const QPointF grip = viewPointOf(*bar.handle(), QPointF(15, 10));
        events.press(grip);
        events.drag(grip + QPointF(area / 2, 3));
        QVERIFY(qAbs(bar.scrollPosition() - 5000.0f) < 1);
        // Past the end the position stops at total − page, and the handle goes back there.
        events.drag(grip + QPointF(400, 0));
        QCOMPARE(bar.scrollPosition(), 9990.0f);
        bar.layoutIfNeeded();
        QCOMPARE(float(bar.handle()->position().x()), bar.movingAreaLeft() + bar.movingAreaWidth() * 9990.0f / 10000.0f);
        events.release(grip + QPointF(400, 0));
    }

    void pressesOnTheTrackPageTowardThePress()
    {
        ScrollbarLayer& bar = shownBar(1000, 100);
        bar.setScrollPosition(450);
        bar.layoutIfNeeded();
        LayerEvents events(*m_view);
        const double handleLeft = bar.handle()->position().x();
        events.click(QPointF(handleLeft + bar.handle()->bounds().width() + 5, 10));
        QCOMPARE(bar.scrollPosition(), 550.0f);
        bar.layoutIfNeeded();
        // Exactly at the handle's left edge the press pages backward: the edge itself belongs
        // to the handle, so the track's own press is tried there.
        QVERIFY(bar.mouseDownAt(QPointF(bar.handle()->position().x(), 10)));
        QCOMPARE(bar.scrollPosition(), 450.0f);
        events.click(QPointF(bar.leftButton()->bounds().width() + 5, 10));
        QCOMPARE(bar.scrollPosition(), 350.0f);
    }

    void anArrowClickStepsByAFifthOfThePageUnlessTold_data()
    {
        QTest::addColumn<float>("stepSize");
        QTest::addColumn<float>("step");
        QTest::newRow("no step size") << 0.0f << 80.0f;
        QTest::newRow("one image") << 1.0f << 1.0f;
    }

    void anArrowClickStepsByAFifthOfThePageUnlessTold()
    {
        QFETCH(float, stepSize);
        QFETCH(float, step);
        ScrollbarLayer& bar = shownBar(2000, 400);
        bar.setStepSize(stepSize);
        bar.setScrollPosition(1000);
        LayerEvents events(*m_view);
        events.click(viewPointOf(*bar.rightButton(), QPointF(20, 10)));
        QCOMPARE(bar.scrollPosition(), 1000 + step);
        events.click(viewPointOf(*bar.leftButton(), QPointF(20, 10)));
        events.click(viewPointOf(*bar.leftButton(), QPointF(20, 10)));
        QCOMPARE(bar.scrollPosition(), 1000 - step);
        // The buttons' timers end with the releases.
        m_timers->advance(1);
        QCOMPARE(m_timers->runningTimers(), 0);
    }

    void holdingAnArrowRepeatsUntilThePointerLeaves()
    {
        ScrollbarLayer& bar = shownBar(10000, 100);
        bar.setStepSize(1);
        LayerEvents events(*m_view);
        const QPointF onRight = viewPointOf(*bar.rightButton(), QPointF(20, 10));
        events.move(onRight);
        events.press(onRight);
        // Clicks at 0, 0.5, 0.6 and 0.7 seconds.
        QList<float> clicks;
        const auto moved = [&] { return bar.scrollPosition(); };
        clicks.append(moved());
        m_timers->advance(0.49);
        clicks.append(moved());
        m_timers->advance(0.01);
        clicks.append(moved());
        m_timers->advance(0.1);
        clicks.append(moved());
        m_timers->advance(0.1);
        clicks.append(moved());
        QCOMPARE(clicks, (QList<float>{1, 1, 2, 3, 4}));
        // Out of the button, still pressed: the next tick ends the repeating.
        events.drag(onRight - QPointF(150, 0));
        m_timers->advance(0.1);
        QCOMPARE(bar.scrollPosition(), 4.0f);
        QVERIFY(!bar.rightButton()->isRepeating());
        // Coming back while still pressed does not start it again.
        events.drag(onRight);
        m_timers->advance(1);
        QCOMPARE(bar.scrollPosition(), 4.0f);
        events.release(onRight);
    }

    void releasingTheArrowStopsTheRepeating()
    {
        ScrollbarLayer& bar = shownBar(10000, 100);
        bar.setStepSize(1);
        LayerEvents events(*m_view);
        const QPointF onLeft = viewPointOf(*bar.leftButton(), QPointF(20, 10));
        bar.setScrollPosition(100);
        events.move(onLeft);
        events.press(onLeft);
        m_timers->advance(0.55);
        events.release(onLeft);
        m_timers->advance(1);
        QCOMPARE(bar.scrollPosition(), 98.0f);
        QCOMPARE(m_timers->runningTimers(), 0);
    }

    void theButtonsFitTheHandlesRoundEnds()
    {
        ScrollbarLayer& bar = shownBar(100, 10);
        const QRectF rect(0, 0, 40, 20);
        const QPainterPath left = bar.leftButton()->pathInRect(rect);
        const QPainterPath right = bar.rightButton()->pathInRect(rect);
        // The outer ends are convex, the inner ends hollow by half the height.
        QVERIFY(left.contains(QPointF(1, 10)) && left.contains(QPointF(25, 10)) && !left.contains(QPointF(35, 10)));
        QVERIFY(!left.contains(QPointF(0.5, 19.5)) && !left.contains(QPointF(39.5, 9.5)));
        QVERIFY(right.contains(QPointF(39, 10)) && right.contains(QPointF(15, 10)) && !right.contains(QPointF(5, 10)));
        QVERIFY(!right.contains(QPointF(39.5, 0.5)));
    }

    void theScrollBarDraws()
    {
        ScrollbarLayer& bar = shownBar(1000, 250);
        bar.setScrollPosition(500);
        const QImage image = m_view->renderedImage();
        QCOMPARE(image.size(), QSize(300, 20));
        // The handle is black with a light outline; the track beside it is grey.
        const int handleX = int(bar.handle()->position().x() + bar.handle()->bounds().width() / 2);
        QVERIFY(qGray(image.pixel(handleX, 14)) < 80);
        QVERIFY(qAlpha(image.pixel(handleX, 14)) > 200);
        QVERIFY(qAlpha(image.pixel(handleX + 60, 10)) > 50);
    }
};

LORVENDALE_TEST_MAIN(DiagramScrollbarTest)
#include "tst_diagramscrollbar.moc"
