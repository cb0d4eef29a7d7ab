#pragma once

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class LayoutManager;
class PredicateSearch;

// Renames a saved search. The new name is an ordinary unsaved change of the diary; an empty
// name is allowed (the sidebar then shows "no name").
class SelectionViewSearchEditSheetController : public SheetViewController {
    Q_OBJECT
public:
    explicit SelectionViewSearchEditSheetController(PredicateSearch* search, QObject* parent = nullptr);
    ~SelectionViewSearchEditSheetController() override;

    PredicateSearch* search() const { return m_search; }
    QLineEdit* textField() const { return m_textField; }
    AutoWidthTextField* labelTextField() const { return m_labelTextField; }
    AutoWidthButton* okButton() const { return m_okButton; }
    AutoWidthButton* cancelButton() const { return m_cancelButton; }

    void ok();
    void cancel();
    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    PredicateSearch* m_search;
    QPointer<QLineEdit> m_textField;
    QPointer<AutoWidthTextField> m_labelTextField;
    QPointer<AutoWidthButton> m_okButton;
    QPointer<AutoWidthButton> m_cancelButton;
    std::unique_ptr<LayoutManager> m_layoutManager;
    std::unique_ptr<LayoutManager> m_barLayoutManager;
};
