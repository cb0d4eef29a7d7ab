#pragma once

#include <QMarginsF>
#include <QSizeF>

class QPrinter;

namespace appkit {

// The sheet a print runs on, in points: the paper, the margins kept free on it and the
// scaling chosen for the print (1 prints at natural size).
struct PrintInfo {
    QSizeF paperSize;
    QMarginsF margins;
    double scalingFactor = 1.0;

    // The paper and margins the printer is set up with.
    static PrintInfo fromPrinter(const QPrinter& printer, double scalingFactor = 1.0);
};

} // namespace appkit
