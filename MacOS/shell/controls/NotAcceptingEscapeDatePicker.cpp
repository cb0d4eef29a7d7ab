#include "NotAcceptingEscapeDatePicker.h"

#include <QKeyEvent>

NotAcceptingEscapeDatePicker::NotAcceptingEscapeDatePicker(QWidget* parent)
    : appkit::DatePicker(parent)
{
}

void NotAcceptingEscapeDatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    appkit::DatePicker::keyPressEvent(event);
}
