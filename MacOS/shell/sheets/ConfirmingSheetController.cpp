#include "ConfirmingSheetController.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/password/PasswordSheetParts.h"

ConfirmingSheetController::ConfirmingSheetController(QObject* parent)
    : SheetViewController(parent)
{
}

ConfirmingSheetController::~ConfirmingSheetController() = default;

void ConfirmingSheetController::makeButtonBar(const QString& confirmTitle, const QString& cancelTitle)
{
    PasswordSheetParts::ButtonBar buttons = PasswordSheetParts::makeButtonBar(confirmTitle, cancelTitle, [this] { confirm(); }, [this] { cancel(); });
    m_confirmButton = buttons.okButton;
    m_cancelButton = buttons.cancelButton;
    m_barLayoutManager = std::move(buttons.layoutManager);
    setBarView(buttons.bar);
}

void ConfirmingSheetController::confirm()
{
    apply();
    closeSheet();
}

void ConfirmingSheetController::cancel()
{
    closeSheet();
}

void ConfirmingSheetController::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_barLayoutManager);
    SheetViewController::dispose();
}
