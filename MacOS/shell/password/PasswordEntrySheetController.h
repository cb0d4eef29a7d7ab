#pragma once

#include "PasswordSheetParts.h"

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/layout/LayoutManager.h"

#include "MacOS/shell/sheets/SheetViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

// A sheet that asks for a new password twice, and for the current one first when the caller
// gives a test for it: OK closes the sheet with the new password when both entries are equal
// (and the current one fits); otherwise the sheet says why, beeps and stays. The entries are
// emptied as soon as the password has been taken or dropped.
class PasswordEntrySheetController : public SheetViewController {
    Q_OBJECT
public:
    using PasswordTest = std::function<bool(const QString& password)>;

    // The chosen password; null when the sheet was cancelled or is still open.
    QString password() const { return m_password; }

    void ok();
    void cancel();
    void dispose() override;

    QLineEdit* passwordTextField() const { return m_passwordTextField; }
    QLineEdit* passwordConfirmTextField() const { return m_passwordConfirmTextField; }
    QLineEdit* currentPasswordTextField() const { return m_currentPasswordTextField; }
    QLabel* notMatchingTextField() const { return m_notMatchingTextField; }
    QLabel* currentPasswordIncorrectTextField() const { return m_currentPasswordIncorrectTextField; }
    AutoWidthTextField* newPasswordLabelTextField() const { return m_newPasswordLabelTextField; }
    AutoWidthTextField* confirmPasswordLabelTextField() const { return m_confirmPasswordLabelTextField; }
    AutoWidthButton* setButton() const { return m_buttons.okButton; }
    AutoWidthButton* cancelButton() const { return m_buttons.cancelButton; }
    LayoutManager* layoutManager() const { return m_buttons.layoutManager.get(); }

protected:
    // With a test, the sheet asks for the current password first.
    explicit PasswordEntrySheetController(PasswordTest currentPasswordTest, QObject* parent = nullptr);

    // The title of the subclass's strings table: called from the subclass's constructor, as
    // only there the table is looked up under the subclass's name.
    void takeTitleFromStrings();

    QWidget* loadView() override;
    // The height the subclass adds under the rows (before the bar), and what it puts there.
    virtual int extraHeight() const { return 0; }
    virtual void addExtraViews(QWidget* view, int top);

private:
    void wipeEntries();

    PasswordTest m_currentPasswordTest;
    QString m_password;
    QPointer<QLineEdit> m_currentPasswordTextField;
    QPointer<QLineEdit> m_passwordTextField;
    QPointer<QLineEdit> m_passwordConfirmTextField;
    QPointer<QLabel> m_notMatchingTextField;
    QPointer<QLabel> m_currentPasswordIncorrectTextField;
    QPointer<AutoWidthTextField> m_newPasswordLabelTextField;
    QPointer<AutoWidthTextField> m_confirmPasswordLabelTextField;
    PasswordSheetParts::ButtonBar m_buttons;
};
