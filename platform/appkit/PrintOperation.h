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

    // Puts a stand-in in place of the print dialog (tests): it sets the printer up and answers
    // whether to print. An empty one brings the dialog back.
    static void setDialogStandIn(std::function<bool(QPrinter& printer)> standIn);
};

} // namespace appkit
