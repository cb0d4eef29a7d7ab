// Deleting the ten-year diary from the preferences: what the main thread waits for (the store
// directory set aside) beside a plain rename of that directory, and the removal that follows
// on its own thread beside QDir::removeRecursively of the same files. Each run works on a
// fresh copy of the diary in the program's support folder.
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"

#include "MacOS/shell/database/DeletedStoreRemoval.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>


namespace {

QString freshCopy()
{
    const QString store = DiaryDatabaseController::databasePath();
    QDir(store).removeRecursively();
    return benchdiary::SharedBenchDiary::copyOfTenYearDiary(store);
}

void setSeconds(benchmark::State& state, const QElapsedTimer& timer)
{
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
}

// What "Delete the Diary" does on the main thread once the user has confirmed.
void BM_DeleteDiary_MainThread(benchmark::State& state)
{
    for (auto _ : state) {
        freshCopy();
        DiaryDatabaseController controller;
        QElapsedTimer timer;
        timer.start();
        const bool deleted = controller.deleteDatabase();
        setSeconds(state, timer);
        if (!deleted)
            state.SkipWithError("the diary was not deleted");
        // The removal goes on; the next copy waits for it.
        while (controller.deletedStoreRemoval()->isRemoving())
            QThread::msleep(5);
    }
}

// The floor: the store directory renamed, nothing else.
void BM_DeleteDiary_MainThread_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        const QString store = freshCopy();
        const QString aside = store + QStringLiteral(".floor");
        QElapsedTimer timer;
        timer.start();
        const bool renamed = QDir().rename(store, aside);
        setSeconds(state, timer);
        if (!renamed)
            state.SkipWithError("the store directory could not be renamed");
        QDir(aside).removeRecursively();
    }
}

// The set-aside diary removed on the remover's thread, from the deletion until it is gone.
void BM_DeletedDiaryRemoval(benchmark::State& state)
{
    for (auto _ : state) {
        freshCopy();
        DiaryDatabaseController controller;
        QElapsedTimer timer;
        timer.start();
        if (!controller.deleteDatabase())
            state.SkipWithError("the diary was not deleted");
        while (controller.deletedStoreRemoval()->isRemoving())
            QThread::usleep(200);
        setSeconds(state, timer);
        if (!controller.deletedStoreRemoval()->setAsideFolders().isEmpty())
            state.SkipWithError("the deleted diary was not removed");
    }
}

// The floor: the same files removed by Qt at once.
void BM_DeletedDiaryRemoval_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        const QString store = freshCopy();
        QElapsedTimer timer;
        timer.start();
        const bool removed = QDir(store).removeRecursively();
        setSeconds(state, timer);
        if (!removed)
            state.SkipWithError("the store directory could not be removed");
    }
}

} // namespace

BENCHMARK(BM_DeleteDiary_MainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeleteDiary_MainThread_Floor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeletedDiaryRemoval)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DeletedDiaryRemoval_Floor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    BenchEnvironment environment;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made before the first run, so that no run pays for it.
    benchdiary::SharedBenchDiary::tenYearDiary();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
