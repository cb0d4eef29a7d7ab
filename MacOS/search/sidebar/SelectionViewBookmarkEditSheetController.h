#pragma once

#include "MacOS/shell/sheets/ConfirmingSheetController.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>


class Bookmark;

// Edits a bookmark's title and day. The changes are ordinary unsaved changes of the diary.
class SelectionViewBookmarkEditSheetController : public ConfirmingSheetController {
    Q_OBJECT
public:
    explicit SelectionViewBookmarkEditSheetController(Bookmark* bookmark, QObject* parent = nullptr);
    ~SelectionViewBookmarkEditSheetController() override;

    Bookmark* bookmark() const { return m_bookmark; }
    QLineEdit* textField() const { return m_textField; }
    QDateEdit* datePicker() const { return m_datePicker; }
    AutoWidthButton* okButton() const { return confirmButton(); }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // OK: the bookmark takes the title and the day.
    void apply() override;

private:
    Bookmark* m_bookmark;
    QPointer<QLineEdit> m_textField;
    QPointer<QDateEdit> m_datePicker;
};
