#include "NotAcceptingEscapeDatePicker.h"

#include <QKeyEvent>

NotAcceptingEscapeDatePicker::NotAcceptingEscapeDatePicker(QWidget* parent)
    : QDateEdit(parent)
{
}

void NotAcceptingEscapeDatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
