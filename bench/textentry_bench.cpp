// Speed of the text entry on the day page with a long entry: the entries of the generated
// ten-year diary from its first day on, one after the other, until about 3,000 paragraphs stand
// in one entry. It is shown, typed into and stored, each beside the rich text work underneath.
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "MainThreadTurns.h"
#include "SharedBenchDiary.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "MacOS/daypage/text/TextElementViewController.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/RtfReader.h"
#include "platform/appkit/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDateTime firstDay = benchdiary::SharedBenchDiary::firstDay();

constexpr int paragraphsOfTheEntry = 3000;
constexpr QSize pageSize(700, 900);

BenchEnvironment* environment = nullptr;

// The diary copy with one long entry on the day after its last.
struct LongEntry {
    std::unique_ptr<benchdiary::BenchDiaryCopy> diary;
    TextElement* element = nullptr;
    QByteArray data;
    int paragraphs = 0;
};

LongEntry& longEntry()
{
    static LongEntry entry = [] {
        LongEntry made;
        made.diary = std::make_unique<benchdiary::BenchDiaryCopy>(environment->homePath() + QStringLiteral("/diary"));
        QTextDocument text;
        QTextCursor end(&text);
        for (int d = 0; text.blockCount() < paragraphsOfTheEntry; ++d) {
            Day* day = made.diary->diary()->dayWithDate(firstDay.addDays(d), false);
            TextElement* element = day ? day->textElement() : nullptr;
            if (!element || element->isEmpty())
                continue;
            if (!text.isEmpty())
                end.insertBlock();
            end.insertFragment(QTextDocumentFragment(&element->text().document()));
        }
        Day* day = made.diary->diary()->dayWithDate(firstDay.addYears(20));
        made.element = day->textElement();
        made.element->setText(text);
        made.data = made.element->textData();
        made.paragraphs = text.blockCount();
        return made;
    }();
    return entry;
}

TextConfigurationNode* textSettings()
{
    return qobject_cast<TextConfigurationNode*>(ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass())->configuration());
}

std::unique_ptr<TextElementViewController> showEntry(TextElement* element)
{
    auto controller = std::make_unique<TextElementViewController>();
    controller->initWithDescriptor(ManagedObjectViewDescriptor::make({}, QStringLiteral("TextElementViewController"), element));
    appkit::setFrameSize(controller->view(), QSize(pageSize.width(), controller->view()->height()));
    return controller;
}

// The entry read into a text document by itself and laid out at the page's width.
void readAtPageWidth(const LongEntry& entry, QTextDocument& document)
{
    appkit::RtfReader::read(entry.data, document);
    document.setTextWidth(pageSize.width());
}

// A cursor in the middle of the text, where the keystrokes go.
QTextCursor middleOf(QTextDocument* document)
{
    QTextCursor middle(document);
    middle.setPosition(document->characterCount() / 2);
    return middle;
}

bool isLaidOutToTheEnd(QTextDocument* document)
{
    const QTextLayout* last = document->lastBlock().layout();
    return last && last->lineCount() > 0;
}

// The page opens the day: the editor is made, reads the entry, lays it out at the page's width
// and draws what a window shows of it; with the argument 0 spelling is not checked while typing.
// The rest of the text is laid out on later turns of the event loop: the counters tell when the
// height is final ("laid_out_ms", from the start of the show) and the longest turn until then.
void BM_ShowLongEntry(benchmark::State& state)
{
    LongEntry& entry = longEntry();
    TextConfigurationNode* settings = textSettings();
    settings->setAutomaticSpellingCorrectionEnabled(state.range(0) != 0);
    QPixmap window(pageSize);
    double laidOut = 0;
    double longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer sinceShow;
        sinceShow.start();
        std::unique_ptr<TextElementViewController> controller = showEntry(entry.element);
        controller->view()->render(&window, QPoint(), QRegion(QRect(QPoint(), pageSize)));
        benchmark::DoNotOptimize(controller->view()->height());
        state.PauseTiming();
        benchdiary::MainThreadTurns turns;
        turns.start();
        while (!isLaidOutToTheEnd(controller->textView()->document()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The last step's size reaches the page on the next turn.
        QCoreApplication::processEvents();
        turns.stop();
        laidOut = std::max(laidOut, double(sinceShow.nsecsElapsed()) / 1e6);
        longestTurn = std::max(longestTurn, turns.longestMs());
        controller->dispose();
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = entry.paragraphs;
    state.counters["bytes"] = double(entry.data.size());
    state.counters["laid_out_ms"] = laidOut;
    state.counters["longest_turn_ms"] = longestTurn;
}
BENCHMARK(BM_ShowLongEntry)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Beside it: the entry laid out at the page's width, by a text document alone.
void BM_ShowLongEntry_Layout(benchmark::State& state)
{
    const LongEntry& entry = longEntry();
    for (auto _ : state) {
        QTextDocument document;
        readAtPageWidth(entry, document);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize().height());
    }
}
BENCHMARK(BM_ShowLongEntry_Layout)->Unit(benchmark::kMillisecond);

// After it is shown, the entry's spelling is checked in slices on later turns of the event loop:
// the whole check, until its last slice.
void BM_SpellCheckLongEntry(benchmark::State& state)
{
    LongEntry& entry = longEntry();
    textSettings()->setAutomaticSpellingCorrectionEnabled(true);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TextElementViewController> controller = showEntry(entry.element);
        state.ResumeTiming();
        while (controller->textView()->isSpellCheckingPending())
            QCoreApplication::processEvents();
        state.PauseTiming();
        controller->dispose();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpellCheckLongEntry)->Unit(benchmark::kMillisecond);

// The floor: the entry's rich text read into a text document.
void BM_ShowLongEntry_Floor(benchmark::State& state)
{
    const LongEntry& entry = longEntry();
    for (auto _ : state) {
        QTextDocument document;
        appkit::RtfReader::read(entry.data, document);
        benchmark::DoNotOptimize(document.blockCount());
    }
}
BENCHMARK(BM_ShowLongEntry_Floor)->Unit(benchmark::kMillisecond);

// One keystroke in the middle of the long entry: the character, the page height that follows
// the text, the marks and the wait for the store started again.
void BM_KeystrokeInLongEntry(benchmark::State& state)
{
    LongEntry& entry = longEntry();
    std::unique_ptr<TextElementViewController> controller = showEntry(entry.element);
    // On screen in a window of the page's size, as on the page: the editor's fonts follow the
    // window's screen, and a repaint draws what the window shows, not the whole entry.
    QScrollArea page;
    page.setWidgetResizable(false);
    page.resize(pageSize);
    page.setWidget(controller->view());
    page.show();
    TextElementTextView* text = controller->textView();
    while (!isLaidOutToTheEnd(text->document()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    text->setTextCursor(middleOf(text->document()));
    int typed = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(text, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(text, &release);
        ++typed;
    }
    if (text->document()->characterCount() < typed)
        state.SkipWithError("the keystrokes did not reach the text");
    // The page lets go of the editor's view before the controller is disposed.
    page.takeWidget();
    controller->dispose();
}
BENCHMARK(BM_KeystrokeInLongEntry)->Unit(benchmark::kMicrosecond);

// The floor: one character inserted into the same text document by itself.
void BM_KeystrokeInLongEntry_Floor(benchmark::State& state)
{
    const LongEntry& entry = longEntry();
    QTextDocument document;
    readAtPageWidth(entry, document);
    QTextCursor middle = middleOf(&document);
    for (auto _ : state) {
        middle.insertText(QStringLiteral("a"));
        benchmark::DoNotOptimize(document.characterCount());
    }
}
BENCHMARK(BM_KeystrokeInLongEntry_Floor)->Unit(benchmark::kMicrosecond);

// Beside it: the same, with the document's layout brought up to date and its height asked, as
// any editor whose height follows its text must.
void BM_KeystrokeInLongEntry_Layout(benchmark::State& state)
{
    const LongEntry& entry = longEntry();
    QTextDocument document;
    readAtPageWidth(entry, document);
    QTextCursor middle = middleOf(&document);
    for (auto _ : state) {
        middle.insertText(QStringLiteral("a"));
        benchmark::DoNotOptimize(document.documentLayout()->documentSize().height());
    }
}
BENCHMARK(BM_KeystrokeInLongEntry_Layout)->Unit(benchmark::kMicrosecond);

// The store after ten seconds: the whole entry written as rich text into the element.
void BM_StoreLongEntry(benchmark::State& state)
{
    LongEntry& entry = longEntry();
    std::unique_ptr<TextElementViewController> controller = showEntry(entry.element);
    for (auto _ : state) {
        controller->textView()->textCursor().insertText(QStringLiteral("a"));
        controller->saveTextTimer();
    }
    controller->dispose();
}
BENCHMARK(BM_StoreLongEntry)->Unit(benchmark::kMillisecond);

// The floor: the same document written as rich text.
void BM_StoreLongEntry_Floor(benchmark::State& state)
{
    const LongEntry& entry = longEntry();
    QTextDocument document;
    appkit::RtfReader::read(entry.data, document);
    for (auto _ : state)
        benchmark::DoNotOptimize(appkit::RtfWriter::write(document).size());
}
BENCHMARK(BM_StoreLongEntry_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchEnvironment benchEnvironment;
    environment = &benchEnvironment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
