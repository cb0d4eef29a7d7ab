#include "NotAcceptingEscapeDatePicker.h"

#include <QKeyEvent>

#include <utility>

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
    // A section that is full moves on to the next one by itself; the separator the user types
    // after it would skip that one too ("14 Mar 2015" would keep the month).
    const QString typed = event->text();
    const bool separator = typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isLetterOrNumber();
    if (separator && std::exchange(m_movedOnByItself, false)) {
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOnByItself = typed.size() == 1 && typed.at(0).isLetterOrNumber() && currentSection() != before;
}
