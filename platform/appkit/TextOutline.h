#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

namespace appkit {

// The outlines of the text's glyphs in the font, on one line, with the y axis pointing up: the
// leftmost point at x 0 and the lowest at y 0, both rounded to whole points.
QPainterPath textOutline(const QString& string, const QFont& font);

} // namespace appkit
