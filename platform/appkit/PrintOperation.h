#pragma once

#include "PrintableView.h"

#include <functional>

class QPrinter;
class QWidget;

namespace appkit {

// Runs the pages of a printable view onto a printer: each page's rectangle at the top left of
// the printable area, at the print info's scaling. Main thread only.
class PrintOperation {
public:
    // Prints the pages the view has, narrowed to the pages chosen on the printer. False, after
    // logging, when the printer cannot be drawn on.
    static bool printOnPrinter(PrintableView& view, QPrinter& printer, const PrintInfo& info);

    // Opens the print dialog, window-modal on the parent's window, and prints when the user
    // accepts. `finished` learns once whether anything was printed when the dialog ends, or
    // that nothing was when the dialog goes with its parent before it ended; the view must live
    // until then.
    static void runWithDialog(PrintableView& view, QWidget* parent, std::function<void(bool printed)> finished);

    // The margins a print starts with, on every side, before the user changes them in the
    // dialog; a printer that needs wider ones keeps its own.
    static constexpr double defaultMarginMillimetres = 20.0;
    // Readies a new printer for the view: its name and the starting margins.
    static void preparePrinter(QPrinter& printer, const PrintableView& view);

    // Puts a stand-in in place of the print dialog (tests): it sets the printer up and answers
    // whether to print. An empty one brings the dialog back.
    static void setDialogStandIn(std::function<bool(QPrinter& printer)> standIn);
};

} // namespace appkit
