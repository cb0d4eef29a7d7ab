#include "PrintingController.h"

#include "MacOS/daypage/page/Printable.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/ViewController.h"

PrintingController::PrintingController() = default;

PrintingController::~PrintingController()
{
    disconnect(m_printableObservation);
}

void PrintingController::setPrintItem(QAction* item)
{
    m_printToolbarItem = item;
    validatePrintItem();
}

void PrintingController::setCurrentController(appkit::ViewController* controller)
{
    disconnect(m_printableObservation);
    m_printable = nullptr;
    m_controller = controller;
    bool allowed = false;
    if (auto* printable = dynamic_cast<Printable*>(controller)) {
        m_printable = printable;
        m_printableObservation = printable->observeIsPrintable(this, [this] {
            if (m_printable)
                setPrintingAllowed(m_printable->isPrintable());
        });
        allowed = printable->isPrintable();
    }
    setPrintingAllowed(allowed);
}

void PrintingController::setPrintingAllowed(bool allowed)
{
    if (allowed == m_printingAllowed || m_disposed)
        return;
    m_printingAllowed = allowed;
    Q_EMIT isPrintingAllowedChanged(allowed);
    validatePrintItem();
}

void PrintingController::validatePrintItem()
{
    if (m_printToolbarItem)
        m_printToolbarItem->setEnabled(m_printingAllowed);
}

void PrintingController::print()
{
    // A controller that went away since it was set prints nothing.
    if (!m_printable || !m_controller || !m_printable->print())
        appkit::beep();
}

void PrintingController::dispose()
{
    m_disposed = true;
    m_printToolbarItem.clear();
    setCurrentController(nullptr);
}
