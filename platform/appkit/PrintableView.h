#pragma once

#include "PrintInfo.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace appkit {

// Something that prints itself page by page. Rectangles are in the view's own coordinates, in
// points, with y growing downwards.
class PrintableView {
public:
    // First and last page, counted from 1.
    struct PageRange {
        int first = 1;
        int last = 1;
    };

    virtual ~PrintableView() = default;

    virtual PageRange knowsPageRange(const PrintInfo& info) = 0;
    // The part of the view that one page shows; asked right before the page is drawn.
    virtual QRectF rectForPage(int page, const PrintInfo& info) = 0;
    // Draws the part of the view in the rectangle; the painter maps the view's coordinates.
    virtual void drawRect(QPainter& painter, const QRectF& rect) = 0;
    // What the print is called: the name of its job, and of the file a print to a file is
    // offered under (without extension). Empty leaves it to the printer.
    virtual QString documentName() const { return {}; }
};

} // namespace appkit
