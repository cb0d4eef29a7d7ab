#include "PasswordEntrySheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/appkit/Beep.h"

using namespace PasswordSheetParts;

PasswordEntrySheetController::PasswordEntrySheetController(PasswordTest currentPasswordTest, QObject* parent)
    : SheetViewController(parent)
    , m_currentPasswordTest(std::move(currentPasswordTest))
{
}

void PasswordEntrySheetController::takeTitleFromStrings()
{
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Sheet_Title")));
}

QWidget* PasswordEntrySheetController::loadView()
{
    auto* view = new QWidget;
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    int top = margin;
    if (m_currentPasswordTest) {
        makeRowLabel(view, top, text("CurrentPassword"));
        m_currentPasswordTextField = makeSecureField(view, rowFieldFrame(top));
        top += rowHeight;
        m_currentPasswordIncorrectTextField = makeRowNote(view, top, text("PasswordIncorrect"));
        top += rowHeight + rowGap;
    }
    m_newPasswordLabelTextField = makeRowLabel(view, top, text("NewPassword"));
    m_passwordTextField = makeSecureField(view, rowFieldFrame(top));
    top += rowHeight + rowGap;
    m_confirmPasswordLabelTextField = makeRowLabel(view, top, text("ConfirmPassword"));
    m_passwordConfirmTextField = makeSecureField(view, rowFieldFrame(top));
    top += rowHeight;
    m_notMatchingTextField = makeRowNote(view, top, text("PasswordsDoNotMatch"));
    top += rowHeight + rowGap;
    addExtraViews(view, top);
    view->resize(sheetWidth, top + extraHeight());

    m_buttons = makeButtonBar(text("Set"), text("Cancel"), [this] { ok(); }, [this] { cancel(); });
    setBarView(m_buttons.bar);
    return view;
}

void PasswordEntrySheetController::addExtraViews(QWidget*, int)
{
}

void PasswordEntrySheetController::ok()
{
    if (!m_passwordTextField)
        return;
    if (m_currentPasswordTest) {
        const bool fits = m_currentPasswordTest(m_currentPasswordTextField->text());
        wipe(m_currentPasswordTextField);
        m_currentPasswordIncorrectTextField->setVisible(!fits);
        if (!fits) {
            appkit::beep();
            return;
        }
    }
    if (m_passwordTextField->text() != m_passwordConfirmTextField->text()) {
        m_notMatchingTextField->show();
        appkit::beep();
        return;
    }
    // Two empty entries give an empty password, which is not the null of a cancelled sheet.
    m_password = m_passwordTextField->text().isNull() ? QStringLiteral("") : m_passwordTextField->text();
    wipeEntries();
    closeSheet();
}

void PasswordEntrySheetController::cancel()
{
    m_password = QString();
    wipeEntries();
    closeSheet();
}

void PasswordEntrySheetController::wipeEntries()
{
    wipe(m_currentPasswordTextField);
    wipe(m_passwordTextField);
    wipe(m_passwordConfirmTextField);
}

void PasswordEntrySheetController::dispose()
{
    m_password = QString();
    wipeEntries();
    DisposeCenter::sharedCenter().disposeRef(&m_buttons.layoutManager);
    SheetViewController::dispose();
}
