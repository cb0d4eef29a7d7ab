// Bar and line diagrams on the ten-year diary: for each data kind a diagram of the whole diary
// (split by months where the kind allows a split) shown on its page, from the store to the first
// drawn frame, beside the floor of the same kind: the rows its columns are made of, read and
// summed up with SQLite alone.
#include "FlooredDiaryCopy.h"
#include "LayerRedrawing.h"
#include "BenchEnvironment.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "MacOS/diagrams/page/DiagramView.h"
#include "MacOS/diagrams/controllers/LayerDiagramController.h"
#include "MacOS/diagrams/page/DiagramViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Kind {
    const char* name;
    qint64 data;
    bool splitsByMonth;
    // What the columns of the kind are made of, the diary's key bound where it asks for one.
    std::vector<const char*> floor;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> table = {
        {"topics", Diagram::Topics, false,
         {"SELECT t.Z_PK, t.ZNAME, COUNT(*) FROM ZTOPICELEMENTITEM i JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK "
          "JOIN ZTOPIC t ON i.ZTOPIC = t.Z_PK WHERE d.ZDIARY = ? GROUP BY t.Z_PK"}},
        {"places", Diagram::Places, false,
         {"SELECT p.Z_PK, p.ZNAME, COUNT(*) FROM ZPLACEELEMENTITEM i JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK "
          "JOIN ZPLACE p ON i.ZPLACE = p.Z_PK WHERE d.ZDIARY = ? GROUP BY p.Z_PK"}},
        {"contacts", Diagram::Contacts, false,
         {"SELECT d.ZDATE FROM ZELEMENT e JOIN ZDAY d ON e.ZDAY = d.Z_PK WHERE e.Z_ENT = (SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = "
          "'PersonsElement') ORDER BY d.ZDATE LIMIT 1",
          "SELECT p.Z_PK, p.ZNAME, COUNT(*) FROM ZPERSONSELEMENTITEM i JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK JOIN ZDAY d ON e.ZDAY = d.Z_PK "
          "JOIN ZPERSON p ON i.ZPERSON = p.Z_PK WHERE d.ZDIARY = ? GROUP BY p.Z_PK"}},
        {"computer usage", Diagram::ComputerUsage, true, {"SELECT ZBEGINDATE, ZENDDATE FROM ZCOMPUTERUSAGEELEMENTITEM ORDER BY ZBEGINDATE"}},
        {"feeling", Diagram::Feeling, true,
         {"SELECT d.ZDATE, e.ZVALUE FROM ZELEMENT e JOIN ZDAY d ON e.ZDAY = d.Z_PK WHERE d.ZDIARY = ? AND e.Z_ENT = (SELECT Z_ENT FROM "
          "Z_PRIMARYKEY WHERE Z_NAME = 'FeelingElement') AND e.ZVALUE IS NOT NULL"}},
        {"applications", Diagram::ApplicationUsage, false,
         {"SELECT * FROM ZAPPLICATION WHERE ZDIARY = ?",
          "SELECT i.ZAPPLICATION, SUM(i.ZACTIVEDURATION) FROM ZAPPLICATIONSUSAGEELEMENTITEM i JOIN ZELEMENT e ON i.ZELEMENT = e.Z_PK "
          "JOIN ZDAY d ON e.ZDAY = d.Z_PK WHERE d.ZDIARY = ? AND i.ZACTIVEDURATION > 0 GROUP BY i.ZAPPLICATION"}},
        {"temperature", Diagram::Temperature, true,
         {"SELECT d.ZDATE, e.ZMAXTEMP FROM ZELEMENT e JOIN ZDAY d ON e.ZDAY = d.Z_PK WHERE d.ZDIARY = ? AND e.Z_ENT = (SELECT Z_ENT FROM "
          "Z_PRIMARYKEY WHERE Z_NAME = 'WeatherElement') AND e.ZTYPE > 0"}},
    };
    return table;
}

struct Shared : benchdiary::FlooredDiaryCopy {
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

Diagram* wholeDiaryDiagram(const Kind& kind, qint64 type)
{
    Diagram* diagram = Diagram::insert(&shared().diary->context());
    diagram->setDiary(shared().diary->diary());
    diagram->setType(type);
    diagram->setData(kind.data);
    diagram->setPeriodType(Diagram::PeriodWholeDiary);
    if (kind.splitsByMonth)
        diagram->setSplitUnit(Diagram::SplitMonth);
    return diagram;
}

// The page made for the diagram, its controller reading the store, laid out and drawn once at a
// window's size.
void drawDiagram(benchmark::State& state, const Kind& kind, qint64 type)
{
    Diagram* diagram = wholeDiaryDiagram(kind, type);
    for (auto _ : state) {
        auto page = std::make_unique<DiagramViewController>();
        page->initWithDiagram(diagram);
        page->view()->resize(1000, 700);
        const QImage frame = page->diagramView()->renderedImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        DisposeCenter::sharedCenter().disposeRef(&page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The diagram's values read from the store and handed to its layer, nothing laid out or drawn.
void queryDiagram(benchmark::State& state, const Kind& kind)
{
    Diagram* diagram = wholeDiaryDiagram(kind, Diagram::Bar);
    for (auto _ : state) {
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(diagram);
        benchmark::DoNotOptimize(static_cast<LayerDiagramController&>(*controller).layer());
        state.PauseTiming();
        DisposeCenter::sharedCenter().disposeRef(&controller);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The page's drawing alone: made and laid out once, then every layer drawn anew into each frame.
void redrawDiagram(benchmark::State& state, const Kind& kind, qint64 type)
{
    Diagram* diagram = wholeDiaryDiagram(kind, type);
    auto page = std::make_unique<DiagramViewController>();
    page->initWithDiagram(diagram);
    page->view()->resize(1000, 700);
    page->diagramView()->renderedImage();
    for (auto _ : state) {
        benchdiary::markTreeForDrawing(*page->diagramView()->layer());
        const QImage frame = page->diagramView()->renderedImage();
        benchmark::DoNotOptimize(frame.constBits());
    }
    DisposeCenter::sharedCenter().disposeRef(&page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void readFloor(benchmark::State& state, const Kind& kind)
{
    benchdiary::SqliteFloor& floor = *shared().floor;
    for (auto _ : state) {
        for (const char* sql : kind.floor) {
            if (QByteArray(sql).contains('?'))
                benchmark::DoNotOptimize(floor.readRows(sql, {shared().diaryKey}));
            else
                benchmark::DoNotOptimize(floor.readRows(sql));
        }
    }
}

void registerBenchmarks()
{
    for (const Kind& kind : kinds()) {
        const std::string name = kind.name;
        benchmark::RegisterBenchmark(("BM_BarDiagram/" + name).c_str(), [&kind](benchmark::State& state) { drawDiagram(state, kind, Diagram::Bar); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_LineDiagram/" + name).c_str(), [&kind](benchmark::State& state) { drawDiagram(state, kind, Diagram::Lines); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_AxesDiagramQueried/" + name).c_str(), [&kind](benchmark::State& state) { queryDiagram(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_BarDiagramRedrawn/" + name).c_str(), [&kind](benchmark::State& state) { redrawDiagram(state, kind, Diagram::Bar); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_LineDiagramRedrawn/" + name).c_str(), [&kind](benchmark::State& state) { redrawDiagram(state, kind, Diagram::Lines); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_AxesDiagram_Floor/" + name).c_str(), [&kind](benchmark::State& state) { readFloor(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);

    Shared& bench = shared();
    bench.open();

    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.close();
    return 0;
}
