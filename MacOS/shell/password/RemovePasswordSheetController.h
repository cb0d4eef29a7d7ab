#pragma once

#include "PasswordSheetParts.h"

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/layout/LayoutManager.h"

#include "MacOS/shell/sheets/SheetViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

// Asks whether the diary should stop asking for a password, and for the current password:
// OK ends the sheet with 1 when it fits (otherwise the sheet says so, beeps and stays),
// Cancel with 0.
class RemovePasswordSheetController : public SheetViewController {
    Q_OBJECT
public:
    using PasswordTest = std::function<bool(const QString& password)>;

    explicit RemovePasswordSheetController(PasswordTest currentPasswordTest, QObject* parent = nullptr);

    void ok();
    void cancel();
    void dispose() override;

    QLineEdit* currentPasswordTextField() const { return m_currentPasswordTextField; }
    QLabel* currentPasswordIncorrectTextField() const { return m_currentPasswordIncorrectTextField; }
    QWidget* okButton() const;

protected:
    QWidget* loadView() override;

private:
    PasswordTest m_currentPasswordTest;
    QPointer<QLineEdit> m_currentPasswordTextField;
    QPointer<QLabel> m_currentPasswordIncorrectTextField;
    PasswordSheetParts::ButtonBar m_buttons;
};
