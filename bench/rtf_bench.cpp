// Writing and reading diary texts as rich text: a day's entry and a year of entries in one text.

#include "platform/appkit/RtfReader.h"
#include "platform/appkit/RtfWriter.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// Paragraphs of a few sentences, some words bold, italic, coloured or in another size, with accents.
void fillDiaryText(QTextDocument& document, int paragraphs)
{
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCharFormat coloured;
    coloured.setForeground(QColor(180, 30, 30));
    coloured.setFontPointSize(14);
    const QList<QTextCharFormat> formats{plain, bold, plain, italic, plain, coloured};
    QTextCursor cursor(&document);
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            cursor.insertBlock();
        for (int s = 0; s < 12; ++s)
            cursor.insertText(QStringLiteral("Heute früh am See, danach Café – "), formats.at((p + s) % formats.size()));
    }
}

void writeDiaryText(benchmark::State& state)
{
    QTextDocument document;
    fillDiaryText(document, int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = appkit::RtfWriter::write(document);
        bytes += rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(bytes);
}

void readDiaryText(benchmark::State& state)
{
    QTextDocument source;
    fillDiaryText(source, int(state.range(0)));
    const QByteArray rtf = appkit::RtfWriter::write(source);
    for (auto _ : state) {
        QTextDocument document;
        appkit::RtfReader::read(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

} // namespace

// 8 paragraphs: one day's entry; 3000: a year of entries in one text.
BENCHMARK(writeDiaryText)->Arg(8)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(readDiaryText)->Arg(8)->Arg(3000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
