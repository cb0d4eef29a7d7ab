#pragma once

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

#include <memory>

class Bookmark;
class LayoutManager;

// Edits a bookmark's title and day. The changes are ordinary unsaved changes of the diary.
class SelectionViewBookmarkEditSheetController : public SheetViewController {
    Q_OBJECT
public:
    explicit SelectionViewBookmarkEditSheetController(Bookmark* bookmark, QObject* parent = nullptr);
    ~SelectionViewBookmarkEditSheetController() override;

    Bookmark* bookmark() const { return m_bookmark; }
    QLineEdit* textField() const { return m_textField; }
    QDateEdit* datePicker() const { return m_datePicker; }
    AutoWidthButton* okButton() const { return m_okButton; }
    AutoWidthButton* cancelButton() const { return m_cancelButton; }

    void ok();
    void cancel();
    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    Bookmark* m_bookmark;
    QPointer<QLineEdit> m_textField;
    QPointer<QDateEdit> m_datePicker;
    QPointer<AutoWidthButton> m_okButton;
    QPointer<AutoWidthButton> m_cancelButton;
    std::unique_ptr<LayoutManager> m_barLayoutManager;
};
