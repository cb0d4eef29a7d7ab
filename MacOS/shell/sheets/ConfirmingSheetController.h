#pragma once

#include "SheetViewController.h"

#include "MacOS/shell/controls/AutoWidthButton.h"

#include <QPointer>

#include <memory>

class LayoutManager;

// A sheet the user ends with its confirming button, which first applies what the sheet holds,
// or with Cancel, which changes nothing. The two buttons stand at the bar's right end; the
// confirming one answers Return, Cancel answers Escape.
class ConfirmingSheetController : public SheetViewController {
    Q_OBJECT
public:
    explicit ConfirmingSheetController(QObject* parent = nullptr);
    ~ConfirmingSheetController() override;

    AutoWidthButton* confirmButton() const { return m_confirmButton; }
    AutoWidthButton* cancelButton() const { return m_cancelButton; }

    void confirm();
    void cancel();
    void dispose() override;

protected:
    // Makes the bar of the two buttons with their titles; called while the view is built.
    void makeButtonBar(const QString& confirmTitle, const QString& cancelTitle);
    // What the confirming button does before the sheet closes.
    virtual void apply() = 0;

private:
    QPointer<AutoWidthButton> m_confirmButton;
    QPointer<AutoWidthButton> m_cancelButton;
    std::unique_ptr<LayoutManager> m_barLayoutManager;
};
