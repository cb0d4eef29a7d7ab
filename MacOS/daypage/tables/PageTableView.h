#pragma once

#include "MacOS/shell/lists/WheelPassingScrollView.h"

#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPointer>
#include <QTableView>

#include <limits>
#include <optional>

class PageTableView;

// What a page table asks its delegate, when the delegate offers it: whether a row matches the
// page's search and gets the yellow marker.
class PageTableHighlighting {
public:
    virtual ~PageTableHighlighting() = default;
    virtual bool shouldHighlightRow(PageTableView* table, int row) = 0;
};

// The column titles of a page table: bold, over a thin grid line, no sort arrows.
class PageTableViewHeaderCell : public QHeaderView {
    Q_OBJECT
public:
    explicit PageTableViewHeaderCell(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// A table of items on the day page (events, mails, chats, applications, news, websites, songs):
// it never scrolls by itself but is exactly as tall as its rows, so the page scrolls as one
// sheet. The selection shows only while it has the keyboard; rows that match the page's search
// get a yellow marker; a change of the selection scrolls the page to it.
class PageTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();

    // The first selected row and how many rows below it the selection reaches.
    struct SelectionRange {
        qint64 location = 0;
        qint64 length = 0;
        friend bool operator==(const SelectionRange&, const SelectionRange&) = default;
    };

    explicit PageTableView(QWidget* parent = nullptr);
    ~PageTableView() override;

    // The delegate that decides the search markers; a QObject that may offer PageTableHighlighting.
    void setHighlightingDelegate(QObject* delegate);

    // Finishes the table once its model and delegate are set (titles, marker, height).
    void awakeFromNib();
    // The model's rows again, and the height that goes with them.
    void reloadData();
    // Gives the scroll view around the table (or the table) the height of all rows plus one.
    void updateScrollViewHeight();
    // The height all rows and the header need.
    int requiredHeight() const;

    // Which row to bring into view after the selection became `selected`; none when nothing is
    // to be scrolled. The last range and row are updated.
    static std::optional<qint64> rowToShow(const std::optional<SelectionRange>& selected, SelectionRange& lastRange, qint64& lastKnownRow);

    const QLinearGradient& highlightGradient() const { return m_highlightGradient; }

Q_SIGNALS:
    // The page is asked to show this point of the table's viewport.
    void scrollRequested(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void watchModel();
    void showSelectionColour(bool show);
    void drawSearchMarkers(QPainter& painter, const QRect& dirty);
    std::optional<SelectionRange> selectedRange() const;

    QPointer<QObject> m_highlightingDelegate;
    bool m_delegateSupportsHighlighting = false;
    QLinearGradient m_highlightGradient;
    SelectionRange m_lastSelectionRange;
    qint64 m_lastKnownRow = notFound;
    bool m_selectingWithoutScrolling = false;
    QList<QMetaObject::Connection> m_modelConnections;
};

// The scroll view that holds a page table: the wheel over it scrolls the page, never the table.
class PageTableScrollView : public KSScrollView {
    Q_OBJECT
public:
    explicit PageTableScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// An image inside an element view: a click on it counts as a click on the view that holds it.
class KSImageView : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
