#pragma once

#include <QDateEdit>

// A date picker that lets Escape through to the sheet around it; every other key changes the
// date as usual, and a date is typed as it is written, separators and all.
class NotAcceptingEscapeDatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit NotAcceptingEscapeDatePicker(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_movedOnByItself = false;
};

// The date picker of the new-diagram sheet.
class NewDiagramWindowNotAcceptingEscapeDatePicker : public NotAcceptingEscapeDatePicker {
    Q_OBJECT
public:
    using NotAcceptingEscapeDatePicker::NotAcceptingEscapeDatePicker;
};

// The date picker of the go-to-date sheet.
class EnterDateSheetNotAcceptingAscapeDatePicker : public NotAcceptingEscapeDatePicker {
    Q_OBJECT
public:
    using NotAcceptingEscapeDatePicker::NotAcceptingEscapeDatePicker;
};
