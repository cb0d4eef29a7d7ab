#pragma once

#include <functional>

class Diagram;
class QWidget;

// The printed page of one diagram ("DiagramPrintView", made by its class name in the running
// program): set up with the diagram, then printed through the print panel on a window.
class DiagramPrinting {
public:
    static inline const char* const className = "DiagramPrintView";

    virtual ~DiagramPrinting() = default;
    virtual void initWithDiagram(Diagram* diagram) = 0;
    // `finished` learns whether the page was printed, once the panel has ended.
    virtual void print(QWidget* window, std::function<void(bool printed)> finished) = 0;
};
