#include "PageTableView.h"

#include "MacOS/daypage/elements/ElementViewController.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/WheelForwarding.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr double markerRadius = 4.0;

QColor markerYellow()
{
    return QColor(Qt::yellow);
}

QColor markerOrange()
{
    return QColor(255, 165, 0);
}

QColor blended(const QColor& from, const QColor& to, double fraction)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * fraction), float(from.greenF() + (to.greenF() - from.greenF()) * fraction),
                            float(from.blueF() + (to.blueF() - from.blueF()) * fraction));
}

} // namespace

PageTableViewHeaderCell::PageTableViewHeaderCell(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSortIndicatorShown(false);
    setSectionsClickable(false);
    QFont bold = QApplication::font();
    bold.setBold(true);
    setFont(bold);
}

void PageTableViewHeaderCell::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const auto* table = qobject_cast<const QTableView*>(parentWidget());
    const QColor grid = table ? table->palette().color(QPalette::Mid) : palette().color(QPalette::Mid);
    painter->save();
    painter->fillRect(rect, table ? table->palette().color(QPalette::Base) : palette().color(QPalette::Base));
    painter->setPen(QPen(grid, 1.0));
    painter->drawLine(QPointF(rect.left(), rect.bottom() + 0.5), QPointF(rect.right() + 1, rect.bottom() + 0.5));
    const bool lastColumn = model() && logicalIndex == model()->columnCount() - 1;
    if (!lastColumn)
        painter->drawLine(QPointF(rect.right() + 0.5, rect.top()), QPointF(rect.right() + 0.5, rect.bottom() + 1));
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(font());
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->restore();
}

PageTableView::PageTableView(QWidget* parent)
    : QTableView(parent)
{
    setHorizontalHeader(new PageTableViewHeaderCell(this));
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    showSelectionColour(false);
}

// The selection colour shows only while the table has the keyboard.
void PageTableView::showSelectionColour(bool show)
{
    QPalette colours = QApplication::palette(this);
    if (!show) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            colours.setColor(group, QPalette::Highlight, Qt::transparent);
            colours.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
        }
    }
    setPalette(colours);
}

void PageTableView::focusOutEvent(QFocusEvent* event)
{
    showSelectionColour(false);
    QTableView::focusOutEvent(event);
}

PageTableView::~PageTableView() = default;

void PageTableView::setHighlightingDelegate(QObject* delegate)
{
    m_highlightingDelegate = delegate;
    m_delegateSupportsHighlighting = dynamic_cast<PageTableHighlighting*>(delegate) != nullptr;
}

void PageTableView::awakeFromNib()
{
    m_lastSelectionRange = {};
    m_lastKnownRow = notFound;
    m_delegateSupportsHighlighting = dynamic_cast<PageTableHighlighting*>(m_highlightingDelegate.data()) != nullptr;
    m_highlightGradient = QLinearGradient(0, 0, 0, 1);
    m_highlightGradient.setCoordinateMode(QGradient::ObjectMode);
    m_highlightGradient.setColorAt(0, markerYellow());
    m_highlightGradient.setColorAt(1, blended(markerYellow(), markerOrange(), 0.3));
    watchModel();
    updateScrollViewHeight();
}

void PageTableView::watchModel()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    if (!model())
        return;
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        m_modelConnections.append(connect(model(), signal, this, &PageTableView::updateScrollViewHeight));
    m_modelConnections.append(connect(model(), &QAbstractItemModel::modelReset, this, &PageTableView::updateScrollViewHeight));
    m_modelConnections.append(connect(model(), &QAbstractItemModel::layoutChanged, this, &PageTableView::updateScrollViewHeight));
}

void PageTableView::reloadData()
{
    reset();
    updateScrollViewHeight();
}

int PageTableView::requiredHeight() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    // The last row's bottom plus one row's height, which also covers the header; a header
    // taller than a row would cut the last row, so it counts when it is taller.
    const int spare = std::max(verticalHeader()->defaultSectionSize(), horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height());
    const int lastRowBottom = rows > 0 ? rowViewportPosition(rows - 1) + verticalScrollBar()->value() + rowHeight(rows - 1) : 0;
    return lastRowBottom + spare;
}

void PageTableView::updateScrollViewHeight()
{
    auto* holder = qobject_cast<PageTableScrollView*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    QWidget* sized = holder ? static_cast<QWidget*>(holder) : static_cast<QWidget*>(this);
    const int height = requiredHeight();
    appkit::setFrameSize(sized, QSize(sized->width(), height));
}

std::optional<PageTableView::SelectionRange> PageTableView::selectedRange() const
{
    if (!selectionModel())
        return std::nullopt;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    int first = rows.first().row();
    int last = first;
    for (const QModelIndex& index : rows) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    return SelectionRange{first, last - first};
}

std::optional<qint64> PageTableView::rowToShow(const std::optional<SelectionRange>& selected, SelectionRange& lastRange, qint64& lastKnownRow)
{
    if (!selected || selected->location < 0) {
        lastRange = {};
        lastKnownRow = notFound;
        return std::nullopt;
    }
    if (*selected == lastRange)
        return std::nullopt;
    const qint64 previousStart = lastRange.location;
    lastRange = *selected;
    // Growing or moving up shows the first row, down the last.
    const qint64 row = selected->location < previousStart ? selected->location : selected->location + selected->length;
    if (row == lastKnownRow)
        return std::nullopt;
    lastKnownRow = row;
    return row;
}

void PageTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    const std::optional<qint64> row = rowToShow(selectedRange(), m_lastSelectionRange, m_lastKnownRow);
    if (!row || m_selectingWithoutScrolling)
        return;
    const QRect rowRect(0, rowViewportPosition(int(*row)), viewport()->width(), rowHeight(int(*row)));
    Q_EMIT scrollRequested(rowRect.center());
    ElementViewController::scrollToLocation(rowRect.center(), viewport());
}

void PageTableView::focusInEvent(QFocusEvent* event)
{
    showSelectionColour(true);
    QTableView::focusInEvent(event);
    if (model() && model()->rowCount(rootIndex()) > 0 && selectionModel() && !selectionModel()->hasSelection()) {
        m_selectingWithoutScrolling = true;
        selectRow(0);
        m_selectingWithoutScrolling = false;
    }
}

void PageTableView::wheelEvent(QWheelEvent* event)
{
    // The page scrolls, not the table: the wheel goes to the scroll area around it.
    appkit::passWheelToEnclosingScrollArea(this, event);
    event->accept();
}

void PageTableView::paintEvent(QPaintEvent* event)
{
    if (m_delegateSupportsHighlighting && m_highlightingDelegate) {
        QPainter painter(viewport());
        drawSearchMarkers(painter, event->rect());
    }
    QTableView::paintEvent(event);
}

void PageTableView::drawSearchMarkers(QPainter& painter, const QRect& dirty)
{
    auto* delegate = dynamic_cast<PageTableHighlighting*>(m_highlightingDelegate.data());
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < rows; ++row) {
        const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        if (!rowRect.intersects(dirty) || (selectionModel() && selectionModel()->isRowSelected(row, rootIndex())))
            continue;
        if (!delegate->shouldHighlightRow(this, row))
            continue;
        // A soft shadow under the marker: a darker rounded rectangle one point lower.
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(rowRect).adjusted(3, 3, -3, -3).translated(0, 1), markerRadius, markerRadius);
        painter.fillPath(shadow, QColor(0, 0, 0, 64));
        QPainterPath under;
        under.addRoundedRect(QRectF(rowRect).adjusted(3, 3, -3, -3), markerRadius, markerRadius);
        painter.fillPath(under, markerYellow());
        QPainterPath marker;
        marker.addRoundedRect(QRectF(rowRect).adjusted(2, 2, -2, -2), markerRadius, markerRadius);
        painter.fillPath(marker, m_highlightGradient);
    }
}

PageTableScrollView::PageTableScrollView(QWidget* parent)
    : KSScrollView(parent)
{
    setPreventScrolling(true);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PageTableScrollView::wheelEvent(QWheelEvent* event)
{
    setPreventScrolling(true);
    KSScrollView::wheelEvent(event);
}

void KSImageView::mousePressEvent(QMouseEvent* event)
{
    // The view that holds the image takes the click.
    event->ignore();
}
