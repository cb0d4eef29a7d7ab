#include "SearchViewSplitter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

SearchViewSplitterHandle::SearchViewSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void SearchViewSplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF r = rect();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, SearchViewSplitter::gradientFromColor());
    gradient.setColorAt(1, SearchViewSplitter::gradientToColor());
    painter.fillRect(r.adjusted(0, 1, 0, -1), gradient);
    painter.setPen(QPen(SearchViewSplitter::lineColor(), 1));
    painter.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
    painter.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF grip(r.center().x() - 2, r.center().y() - 2, 4, 4);
    QLinearGradient gripGradient(grip.bottomLeft(), grip.topRight());
    gripGradient.setColorAt(0, Qt::black);
    gripGradient.setColorAt(1, Qt::white);
    QPainterPath circle;
    circle.addEllipse(grip);
    painter.fillPath(circle, gripGradient);
    painter.strokePath(circle, QPen(SearchViewSplitter::lineColor(), 1));
}

SearchViewSplitter::SearchViewSplitter(QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("SearchViewSplitter"));
    setHandleWidth(dividerThickness);
    setChildrenCollapsible(false);
}

QSplitterHandle* SearchViewSplitter::createHandle()
{
    return new SearchViewSplitterHandle(orientation(), this);
}

void SearchViewSplitter::setPanes(QWidget* upper, QWidget* lower)
{
    upper->setMinimumHeight(minimumUpperHeight);
    upper->setMaximumHeight(maximumUpperHeight);
    addWidget(upper);
    addWidget(lower);
    // Only the day page changes height with the page.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

int SearchViewSplitter::upperHeight() const
{
    return sizes().value(0);
}

void SearchViewSplitter::setUpperHeight(int height)
{
    const int upper = std::clamp(height, minimumUpperHeight, maximumUpperHeight);
    const int total = std::max(this->height() - dividerThickness, upper + 1);
    setSizes({upper, total - upper});
}
