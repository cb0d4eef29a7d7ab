#include "SelectionViewRow.h"

#include "SelectionViewTable.h"

#include <QApplication>
#include <QPainter>

SelectionViewRow::SelectionViewRow(SelectionViewTable* view)
    : m_view(view)
{
}

SelectionViewRow::~SelectionViewRow() = default;

SelectionViewTable* SelectionViewRow::view() const
{
    return m_view;
}

void SelectionViewRow::drawWithFrame(QPainter&, const QRectF&) const
{
}

void SelectionViewRow::setNeedsDisplay()
{
    if (m_view)
        m_view->viewport()->update();
}

bool SelectionViewRow::shouldStartDragRowAtIndex(int, QMimeData&) const
{
    return false;
}

bool SelectionViewRow::isEqual(const SelectionViewRow* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    return modelObject() && metaObject() == other->metaObject() && modelObject() == other->modelObject();
}

QFont SelectionViewRow::smallControlFont(bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

SelectionViewGroupRow::SelectionViewGroupRow(SelectionViewTable* view)
    : SelectionViewRow(view)
{
}

void SelectionViewGroupRow::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    if (m_title.isEmpty())
        return;
    const QRectF titleRect(frame.x() + 5, frame.y() + 4, frame.width() - 5, frame.height());
    static const QColor titleColor = QColor::fromRgbF(0.3137255f, 0.3647059f, 0.4274510f);
    painter.save();
    painter.setFont(smallControlFont(true));
    // A white shadow one point below lets the title look pressed into the background.
    painter.setPen(Qt::white);
    painter.drawText(titleRect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
    painter.setPen(titleColor);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
    painter.restore();
}
