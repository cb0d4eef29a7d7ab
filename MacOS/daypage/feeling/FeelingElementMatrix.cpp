#include "FeelingElementMatrix.h"

#include "FeelingValueButtonCell.h"

#include <QMouseEvent>

FeelingElementMatrix::FeelingElementMatrix(QWidget* parent)
    : FeelingValueMatrix(parent)
{
    setObjectName(QStringLiteral("FeelingElementMatrix"));
    setFocusPolicy(Qt::StrongFocus);
    for (FeelingValueButtonCell* cell : cells())
        cell->installEventFilter(this);
}

bool FeelingElementMatrix::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* cell = qobject_cast<FeelingValueButtonCell*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (cell && mouse->button() == Qt::LeftButton && cell->isChecked()) {
            if (m_deselect)
                m_deselect();
            return true;
        }
    }
    return FeelingValueMatrix::eventFilter(watched, event);
}
