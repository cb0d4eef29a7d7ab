// Timelines and flows on the ten-year diary. Opening: a whole-diary timeline of the 7,347
// calendar events and of the 14,597 news, and a whole-diary flow of the 1,025 screen captures,
// each made by its controller from the store, laid out at a page's size and drawn once, beside
// the SQL that reads the same rows. Scrolling: one frame of each drawn after a scroll step (a
// wheel turn of the timeline, the flow's next image with its turn and slide in flight), beside
// the plain QPainter work of the same frame. A frame at display rate takes under 16.7 ms.
#include "FlooredDiaryCopy.h"
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "MacOS/diagrams/controllers/LayerDiagramController.h"
#include "MacOS/diagrams/flow/FlowDiagramLayer.h"
#include "MacOS/diagrams/flow/FlowDiagramLayerImageLayer.h"
#include "MacOS/diagrams/flow/FlowImageLoader.h"
#include "MacOS/diagrams/timeline/TimelineDiagramLayer.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/layers/LayerClock.h"
#include "platform/appkit/layers/LayerRenderer.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Shared : benchdiary::FlooredDiaryCopy {
    qint64 firstDay = 0;
    qint64 lastDay = 0;
    Diagram* eventsTimeline = nullptr;
    Diagram* newsTimeline = nullptr;
    Diagram* capturesFlow = nullptr;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

const QSize pageSize(1000, 700);

Diagram* wholeDiaryDiagram(qint64 type, qint64 data)
{
    Diagram* diagram = Diagram::insert(&shared().diary->context());
    diagram->setType(type);
    diagram->setData(data);
    diagram->setPeriodType(Diagram::PeriodWholeDiary);
    diagram->setDiary(shared().diary->diary());
    return diagram;
}

QImage frameOf(appkit::Layer& layer)
{
    return appkit::LayerRenderer::renderToImage(layer, pageSize, 1, appkit::LayerClock::currentTime());
}

// A diagram as its page opens it: controller, layers from the store, laid out and drawn once.
struct OpenedDiagram {
    explicit OpenedDiagram(Diagram* diagram)
        : controller(DiagramController::controllerForDiagram(diagram))
        , layer(static_cast<LayerDiagramController&>(*controller).layer())
    {
        layer->setFrame(QRectF(QPointF(0, 0), QSizeF(pageSize)));
        layer->layoutIfNeeded();
        frame = frameOf(*layer);
    }
    ~OpenedDiagram()
    {
        DisposeCenter::sharedCenter().disposeRef(&controller);
        FlowImageLoader::pool().waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<DiagramController> controller;
    DiagramLayer* layer;
    QImage frame;
};

void openDiagram(benchmark::State& state, Diagram* diagram)
{
    qsizetype entries = 0;
    for (auto _ : state) {
        auto opened = std::make_unique<OpenedDiagram>(diagram);
        benchmark::DoNotOptimize(opened->frame.constBits());
        state.PauseTiming();
        if (auto* timeline = qobject_cast<TimelineDiagramLayer*>(opened->layer))
            entries = timeline->entries().size();
        else if (auto* flow = qobject_cast<FlowDiagramLayer*>(opened->layer))
            entries = flow->numberOfPictures();
        opened.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
}

void BM_EventsTimelineOpened(benchmark::State& state)
{
    openDiagram(state, shared().eventsTimeline);
}

// The floor: the diary's events of the period, in the order of their beginning.
void BM_EventsTimelineOpened_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readRows("SELECT ev.* FROM ZCALENDARELEMENTEVENT ev JOIN ZELEMENT e ON ev.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK"
                                                " WHERE ev.ZWASDELETED = 0 AND d.ZDATE >= ? AND d.ZDATE <= ? ORDER BY ev.ZBEGINDATE",
                                                {shared().firstDay, shared().lastDay}));
    }
}

void BM_NewsTimelineOpened(benchmark::State& state)
{
    openDiagram(state, shared().newsTimeline);
}

void BM_NewsTimelineOpened_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readRows("SELECT n.* FROM ZNEWSELEMENTITEM n JOIN ZELEMENT e ON n.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK"
                                                " WHERE n.ZUSERDELETED = 0 AND d.ZDATE >= ? AND d.ZDATE <= ? ORDER BY n.ZDATE",
                                                {shared().firstDay, shared().lastDay}));
    }
}

void BM_CapturesFlowOpened(benchmark::State& state)
{
    openDiagram(state, shared().capturesFlow);
}

// The floor: the first and last day with a capture element, then the captures of that range
// with their files, in day and index order.
void BM_CapturesFlowOpened_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readRows("SELECT MIN(d.ZDATE), MAX(d.ZDATE) FROM ZELEMENT e JOIN ZDAY d ON e.ZDAY = d.Z_PK WHERE e.Z_ENT = "
                                                "(SELECT e2.Z_ENT FROM ZELEMENT e2 JOIN ZSCREENCAPTUREELEMENTITEM s ON s.ZELEMENT = e2.Z_PK LIMIT 1)"));
        benchmark::DoNotOptimize(floor.readRows("SELECT s.*, f.*, d.ZDATE FROM ZSCREENCAPTUREELEMENTITEM s JOIN ZELEMENT e ON s.ZELEMENT = e.Z_PK"
                                                " JOIN ZDAY d ON e.ZDAY = d.Z_PK LEFT JOIN ZFILE f ON s.ZFILE = f.Z_PK"
                                                " WHERE d.ZDATE >= ? AND d.ZDATE <= ? ORDER BY d.ZDATE, s.ZINDEX",
                                                {shared().firstDay, shared().lastDay}));
    }
}

// A frame of the events timeline after each wheel turn of 40 points, up from its end.
void BM_TimelineScrollFrame(benchmark::State& state)
{
    const OpenedDiagram opened(shared().eventsTimeline);
    auto& timeline = static_cast<TimelineDiagramLayer&>(*opened.layer);
    double step = 40;
    for (auto _ : state) {
        ScrollbarLayer& bar = *timeline.scrollbarLayer();
        if (bar.scrollPosition() + float(step) > bar.totalSize() - bar.pageSize() || bar.scrollPosition() + float(step) < 0)
            step = -step;
        timeline.scrollWheel(QSizeF(0, step));
        const QImage frame = frameOf(timeline);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["budget_ms"] = 1000.0 / 60;
}

// The floor: the same frame's rows drawn with QPainter alone, bands, rows and their texts.
void BM_TimelineScrollFrame_Floor(benchmark::State& state)
{
    const QFont bold(QStringLiteral("Sans"), 11, QFont::Bold);
    int offset = 0;
    for (auto _ : state) {
        QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setFont(bold);
        offset = (offset + 40) % 85;
        for (int y = -offset; y < pageSize.height(); y += 85) {
            painter.fillRect(QRect(0, y, 960, 25), QColor(255, 120, 120));
            painter.drawText(QRect(10, y + 4, 900, 18), QStringLiteral("Thursday, March 1, 2012"));
            for (int row = 0; row < 3; ++row) {
                painter.fillRect(QRect(0, y + 25 + row * 20, 960, 20), QColor(0, 0, 0, 30));
                painter.drawText(QRect(10, y + 28 + row * 20, 130, 14), QStringLiteral("9:00 AM - 10:30 AM"));
                painter.drawText(QRect(140, y + 28 + row * 20, 800, 14), QStringLiteral("Lunch with the team"));
            }
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// A frame of the captures' flow right after each move to the next image, its turns and slide
// in flight, and its neighbours' pictures read as they arrive.
void BM_FlowScrollFrame(benchmark::State& state)
{
    const OpenedDiagram opened(shared().capturesFlow);
    auto& flow = static_cast<FlowDiagramLayer&>(*opened.layer);
    int direction = 1;
    for (auto _ : state) {
        if (flow.frontImageIndex() + direction >= flow.numberOfPictures() || flow.frontImageIndex() + direction < 0)
            direction = -direction;
        flow.setFrontImageIndex(flow.frontImageIndex() + direction);
        // What the event loop hands over between two frames: timers and arrived pictures.
        QCoreApplication::processEvents();
        const QImage frame = frameOf(flow);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["budget_ms"] = 1000.0 / 60;
}

// The floor: thirteen pictures of the layers' size drawn into the frame, each turned by its own
// plane transform, as the renderer draws them.
void BM_FlowScrollFrame_Floor(benchmark::State& state)
{
    QImage picture(QSize(500, 700), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(90, 120, 200));
    for (auto _ : state) {
        QImage frame(pageSize, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = -6; i <= 6; ++i) {
            QTransform turn;
            turn.translate(500 + i * 100, 350);
            if (i != 0)
                turn.scale(0.3, 0.8).shear(0, i < 0 ? 0.3 : -0.3);
            painter.setTransform(turn);
            painter.drawImage(QPointF(-250, -350), picture);
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

} // namespace

BENCHMARK(BM_EventsTimelineOpened)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EventsTimelineOpened_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NewsTimelineOpened)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NewsTimelineOpened_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CapturesFlowOpened)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CapturesFlowOpened_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TimelineScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TimelineScrollFrame_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FlowScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FlowScrollFrame_Floor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);

    Shared& bench = shared();
    bench.open();
    const QDateTime first = benchdiary::SharedBenchDiary::firstDay();
    bench.firstDay = first.toMSecsSinceEpoch();
    bench.lastDay = first.addDays(benchdiary::SharedBenchDiary::dayCount() - 1).toMSecsSinceEpoch();
    bench.eventsTimeline = wholeDiaryDiagram(Diagram::Timeline, Diagram::Events);
    bench.newsTimeline = wholeDiaryDiagram(Diagram::Timeline, Diagram::News);
    bench.capturesFlow = wholeDiaryDiagram(Diagram::Flow, Diagram::ScreenCaptures);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.close();
    return 0;
}
