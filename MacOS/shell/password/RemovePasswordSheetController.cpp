#include "RemovePasswordSheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/appkit/Beep.h"

using namespace PasswordSheetParts;

RemovePasswordSheetController::RemovePasswordSheetController(PasswordTest currentPasswordTest, QObject* parent)
    : SheetViewController(parent)
    , m_currentPasswordTest(std::move(currentPasswordTest))
{
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Sheet_Title")));
}

QWidget* RemovePasswordSheetController::okButton() const
{
    return m_buttons.okButton;
}

QWidget* RemovePasswordSheetController::loadView()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    auto* question = new AutoHeightTextField(view, QRect(margin, margin, sheetWidth - 2 * margin, 34));
    question->setStringValue(text("RemoveQuestion"));
    int top = margin + 34 + rowGap;
    makeRowLabel(view, top, text("CurrentPassword"));
    m_currentPasswordTextField = makeSecureField(view, rowFieldFrame(top));
    top += rowHeight;
    m_currentPasswordIncorrectTextField = makeRowNote(view, top, text("PasswordIncorrect"));
    view->resize(sheetWidth, top + rowHeight + rowGap);
    question->setResizeSuperView(true);

    m_buttons = makeButtonBar(text("Remove"), text("Cancel"), [this] { ok(); }, [this] { cancel(); });
    setBarView(m_buttons.bar);
    return view;
}

void RemovePasswordSheetController::ok()
{
    if (!m_currentPasswordTextField)
        return;
    const bool fits = !m_currentPasswordTest || m_currentPasswordTest(m_currentPasswordTextField->text());
    wipe(m_currentPasswordTextField);
    if (!fits) {
        m_currentPasswordIncorrectTextField->show();
        appkit::beep();
        return;
    }
    closeSheet(1);
}

void RemovePasswordSheetController::cancel()
{
    wipe(m_currentPasswordTextField);
    closeSheet(0);
}

void RemovePasswordSheetController::dispose()
{
    wipe(m_currentPasswordTextField);
    DisposeCenter::sharedCenter().disposeRef(&m_buttons.layoutManager);
    SheetViewController::dispose();
}
