#include "SelectionViewResizeImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>

namespace {

constexpr int gripWidth = 15;
constexpr int gripHeight = 22;

// Puts divider 0 at the position, the first pane taking from the second what it gains.
void moveFirstDivider(QSplitter& splitView, int position)
{
    QList<int> sizes = splitView.sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = std::clamp(position, 0, total);
    sizes[1] = total - sizes[0];
    // The panes' own limits still hold.
    splitView.setSizes(sizes);
}

} // namespace

SelectionViewResizeImageView::SelectionViewResizeImageView(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/images/ButtonBarBackground.png"))
{
    setObjectName(QStringLiteral("SelectionViewResizeImageView"));
    setCursor(Qt::SizeHorCursor);
    setFixedSize(sizeHint());
}

QSize SelectionViewResizeImageView::sizeHint() const
{
    return {gripWidth, m_background.isNull() ? gripHeight : m_background.height()};
}

void SelectionViewResizeImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    // Three ridges, each a dark line with a light one beside it.
    const int top = height() / 2 - 4;
    for (int i = 0; i < 3; ++i) {
        const int x = width() / 2 - 3 + 3 * i;
        painter.setPen(QColor(0, 0, 0, 110));
        painter.drawLine(x, top, x, top + 8);
        painter.setPen(QColor(255, 255, 255, 160));
        painter.drawLine(x + 1, top, x + 1, top + 8);
    }
}

QSplitter* SelectionViewResizeImageView::enclosingSplitView() const
{
    for (QWidget* view = parentWidget(); view; view = view->parentWidget()) {
        if (auto* splitView = qobject_cast<QSplitter*>(view))
            return splitView;
    }
    return nullptr;
}

void SelectionViewResizeImageView::mousePressEvent(QMouseEvent* event)
{
    m_splitView = enclosingSplitView();
    if (!m_splitView) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dx = float(event->position().x()) - float(width());
}

void SelectionViewResizeImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_splitView) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Taken in the split view's own coordinates, wherever it lies in its window.
    const double x = m_splitView->mapFromGlobal(event->globalPosition()).x();
    moveFirstDivider(*m_splitView, int(x - double(m_dx)));
}

void SelectionViewResizeImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_splitView) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_splitView = nullptr;
}
