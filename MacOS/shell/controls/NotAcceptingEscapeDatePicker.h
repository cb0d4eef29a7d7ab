#pragma once

#include "platform/appkit/DatePicker.h"

// A date picker that lets Escape through to the sheet around it; every other key changes the
// date as usual.
class NotAcceptingEscapeDatePicker : public appkit::DatePicker {
    Q_OBJECT
public:
    explicit NotAcceptingEscapeDatePicker(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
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
