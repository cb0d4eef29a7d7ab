#pragma once

#include "PasswordEntrySheetController.h"

#include "MacOS/shell/controls/AutoHeightTextField.h"

// Asks for the password of a diary that has none yet.
class AddPasswordSheetController : public PasswordEntrySheetController {
    Q_OBJECT
public:
    explicit AddPasswordSheetController(QObject* parent = nullptr);

    AutoHeightTextField* buttonHelpTextField() const { return m_buttonHelpTextField; }
    float initialWidth() const { return m_initialWidth; }
    bool awaked() const { return m_awaked; }

protected:
    int extraHeight() const override;
    void addExtraViews(QWidget* view, int top) override;
    void viewDidLoad() override;

private:
    QPointer<AutoHeightTextField> m_buttonHelpTextField;
    float m_initialWidth = 0;
    bool m_awaked = false;
};
