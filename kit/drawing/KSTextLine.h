#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRectF>

// One line of an attributed string laid out for a width. Coordinates are relative to the
// line's origin on its baseline, y pointing down.
struct KSTextLine {
    int start = 0;
    int length = 0;
    // The bounds of the ink the glyphs leave; empty for a line without ink.
    QRectF imageBounds;
    QList<QGlyphRun> glyphRuns;
};
