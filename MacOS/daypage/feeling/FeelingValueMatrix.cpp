#include "FeelingValueMatrix.h"

#include "FeelingValueButtonCell.h"

#include <QHBoxLayout>

FeelingValueMatrix::FeelingValueMatrix(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FeelingValueMatrix"));
    setAttribute(Qt::WA_Hover, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int tag = -2; tag <= 2; ++tag) {
        auto* cell = new FeelingValueButtonCell(tag, this);
        layout->addWidget(cell);
        m_cells.append(cell);
        connect(cell, &FeelingValueButtonCell::clicked, this, [this, tag] {
            selectCellWithTag(tag);
            Q_EMIT cellClicked(tag);
        });
    }
}

FeelingValueButtonCell* FeelingValueMatrix::cellWithTag(int tag) const
{
    for (FeelingValueButtonCell* cell : m_cells) {
        if (cell->tag() == tag)
            return cell;
    }
    return nullptr;
}

std::optional<int> FeelingValueMatrix::selectedTag() const
{
    for (FeelingValueButtonCell* cell : m_cells) {
        if (cell->isChecked())
            return cell->tag();
    }
    return std::nullopt;
}

void FeelingValueMatrix::selectCellWithTag(std::optional<int> tag)
{
    for (FeelingValueButtonCell* cell : m_cells)
        cell->setChecked(tag && cell->tag() == *tag);
}

QSize FeelingValueMatrix::sizeHint() const
{
    return {5 * 44 + 4 * 2, 44};
}

void FeelingValueMatrix::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void FeelingValueMatrix::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
