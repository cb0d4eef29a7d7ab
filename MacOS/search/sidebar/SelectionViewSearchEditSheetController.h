#pragma once

#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/sheets/ConfirmingSheetController.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class LayoutManager;
class PredicateSearch;

// Renames a saved search. The new name is an ordinary unsaved change of the diary; an empty
// name is allowed (the sidebar then shows "no name").
class SelectionViewSearchEditSheetController : public ConfirmingSheetController {
    Q_OBJECT
public:
    explicit SelectionViewSearchEditSheetController(PredicateSearch* search, QObject* parent = nullptr);
    ~SelectionViewSearchEditSheetController() override;

    PredicateSearch* search() const { return m_search; }
    QLineEdit* textField() const { return m_textField; }
    AutoWidthTextField* labelTextField() const { return m_labelTextField; }
    AutoWidthButton* okButton() const { return confirmButton(); }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // OK: the search takes the name.
    void apply() override;

private:
    PredicateSearch* m_search;
    QPointer<QLineEdit> m_textField;
    QPointer<AutoWidthTextField> m_labelTextField;
    std::unique_ptr<LayoutManager> m_layoutManager;
};
