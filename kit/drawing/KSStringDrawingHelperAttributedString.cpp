#include "KSStringDrawingHelper.h"

#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr double lineSpacing = 2.0;

QList<QTextLayout::FormatRange> formatsOf(const QTextDocument& document)
{
    QList<QTextLayout::FormatRange> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.isValid())
                formats.append({piece.position(), piece.length(), piece.charFormat()});
        }
    }
    return formats;
}

QRectF inkOf(const QList<QGlyphRun>& runs)
{
    QRectF ink;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype index = 0; index < glyphs.size(); ++index) {
            const QRectF glyph = font.boundingRect(glyphs.at(index)).translated(positions.at(index));
            if (!glyph.isEmpty())
                ink = ink.united(glyph);
        }
    }
    return ink;
}

// The runs moved so that the line's origin on its baseline is (0, 0).
QList<QGlyphRun> runsFromBaseline(const QTextLine& line)
{
    const QPointF origin(line.x(), line.y() + line.ascent());
    QList<QGlyphRun> runs = line.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position -= origin;
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

QList<KSTextLine> KSStringDrawingHelper::createArrayWithCTLinesFromTypesetter(const appkit::AttributedText& text, double width)
{
    QList<KSTextLine> lines;
    QString characters = text.string();
    if (characters.isEmpty())
        return lines;
    // Paragraph ends break lines inside the one layout, as they do in the text.
    characters.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(characters, text.document().defaultFont());
    layout.setFormats(formatsOf(text.document()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0.0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 0.0));
        line.setPosition(QPointF(0.0, y));
        y += line.height();
    }
    layout.endLayout();
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        KSTextLine entry {line.textStart(), line.textLength(), QRectF(), runsFromBaseline(line)};
        entry.imageBounds = inkOf(entry.glyphRuns);
        lines.append(entry);
    }
    return lines;
}

int KSStringDrawingHelper::heightOfAttributedString(const appkit::AttributedText& text, int width)
{
    QRectF united;
    double offset = 0.0;
    for (const KSTextLine& line : createArrayWithCTLinesFromTypesetter(text, width)) {
        const QRectF bounds = line.imageBounds.translated(0.0, offset);
        if (!bounds.isEmpty())
            united = united.united(bounds);
        offset += std::trunc(line.imageBounds.height() + lineSpacing);
    }
    return int(united.height());
}

void KSStringDrawingHelper::drawAttributedString(QPainter& painter, const appkit::AttributedText& text, const QRectF& rect, int alignment)
{
    QPointF position(0.0, 0.0);
    double y = rect.y();
    for (const KSTextLine& line : createArrayWithCTLinesFromTypesetter(text, rect.width())) {
        const double width = line.imageBounds.width();
        const double height = line.imageBounds.height();
        // Other codes leave the line where the previous one was.
        if (alignment == 0)
            position = QPointF(rect.x(), y + height / 2.0);
        else if (alignment == 1)
            position = QPointF(rect.x() + rect.width() / 2.0 - width / 2.0, y + height / 2.0);
        else if (alignment == 2)
            position = QPointF(rect.x() + rect.width() - width, y + height / 2.0);
        for (const QGlyphRun& run : line.glyphRuns)
            painter.drawGlyphRun(position, run);
        y += height + lineSpacing;
    }
}
