#include "SearchViewSplitter.h"

#include "MacOS/search/SplitDividerDrawing.h"

#include <QPainter>

SearchViewSplitterHandle::SearchViewSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void SearchViewSplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SplitDividerDrawing::draw(painter, rect());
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
