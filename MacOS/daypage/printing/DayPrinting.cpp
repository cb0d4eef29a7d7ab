#include "DayPrinting.h"

#include "MultiPagePrintView.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/PrintOperation.h"

namespace DayPrinting {

bool printDay(Day* day, QWidget* window)
{
    if (!day)
        return false;
    auto* printView = new MultiPagePrintView;
    printView->initWithDay(day);
    // The operation is still inside its own call when it finishes.
    appkit::PrintOperation::runWithDialog(*printView, window, [printView](bool) { DisposeCenter::sharedCenter().disposeLater(printView); });
    return true;
}

} // namespace DayPrinting
