#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class MonthCalendarController;

// The look and the touch of one month calendar: a title of month and year with an arrow on
// either side, a row of weekday names and a grid of six weeks beginning on the user's first
// weekday. It lays out its rectangles only when its size changes, selects days of its month by
// mouse and arrow keys, and answers tool tips with the day's text entry.
class MonthCalendarView : public QWidget, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr int weekCount = 6;
    static constexpr int dayCountPerWeek = 7;
    static constexpr int leftArrowToolTip = -1;
    static constexpr int rightArrowToolTip = -2;

    // An area with its own tool tip: a day cell (the cell's index from the first cell) or an
    // arrow (leftArrowToolTip, rightArrowToolTip).
    struct ToolTipRegion {
        QRectF rect;
        int userData = 0;
    };

    explicit MonthCalendarView(MonthCalendarController* controller, QWidget* parent = nullptr);
    ~MonthCalendarView() override;

    MonthCalendarController* controller() const;

    bool drawBottomLine() const { return m_drawBottomLine; }
    void setDrawBottomLine(bool draw);
    bool drawTopLine() const { return m_drawTopLine; }
    void setDrawTopLine(bool draw);
    bool drawLeftRightArrows() const { return m_drawLeftRightArrows; }
    void setDrawLeftRightArrows(bool draw);

    const QString& title() const { return m_title; }
    const QDateTime& firstDayOfMonth() const { return m_firstDayOfMonth; }
    const QDateTime& firstDayOfFirstWeek() const { return m_firstDayOfFirstWeek; }

    // The layout of the last size (calculateRects).
    QPointF titleStartPoint() const { return m_titleStartPoint; }
    const QList<QRectF>& columnHeaderRects() const { return m_columnHeaderRects; }
    QRectF allDaysRect() const { return m_allDaysRect; }
    float weekHeight() const { return m_weekHeight; }
    float dayWidth() const { return m_dayWidth; }
    QRectF leftArrowRect() const { return m_leftArrowRect; }
    QRectF rightArrowRect() const { return m_rightArrowRect; }
    QRectF cellRect(int row, int column) const;
    const QList<ToolTipRegion>& toolTipRegions() const { return m_toolTipRegions; }

    // Lays the rectangles out for the current size; false when the size is the one laid out.
    bool calculateRects();
    // The layout for the current size, also before Qt has told a hidden view its size.
    void ensureLaidOut();
    void updateToolTips();
    // The text of a tool-tip area; null for none.
    QString stringForToolTip(int userData) const;
    QString toolTipAt(const QPointF& point) const;

    // The date of the cell at the point, when the point lies on the day grid.
    std::optional<QDateTime> dateOfCellAt(const QPointF& point) const;

    // The first date of the grid: the month's first day, or the user's first weekday before it.
    // Weekdays count 1 for Sunday to 7 for Saturday.
    static QDateTime firstDayOfFirstWeekFor(const QDateTime& firstDayOfMonth, int firstWeekday);
    // The user's first weekday, 1 for Sunday to 7 for Saturday.
    static int userFirstWeekday();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isInShownMonth(const QDateTime& date) const;
    bool handleArrowClick(const QPointF& point);
    void selectCellAt(const QPointF& point);
    // Drawing (MonthCalendarViewDrawing.cpp).
    void drawCalendar(QPainter& painter) const;
    void drawGrid(QPainter& painter) const;

    QPointer<MonthCalendarController> m_controller;
    QString m_title;
    QDateTime m_firstDayOfMonth;
    QDateTime m_firstDayOfFirstWeek;
    bool m_drawBottomLine = false;
    bool m_drawTopLine = false;
    bool m_drawLeftRightArrows = false;
    QImage m_arrowImageLeft;
    QImage m_arrowImageRight;
    QSize m_lastSize;
    QPointF m_titleStartPoint;
    QSizeF m_titleSize;
    QList<QRectF> m_columnHeaderRects;
    QRectF m_allDaysRect;
    float m_weekHeight = 0;
    float m_dayWidth = 0;
    QRectF m_leftArrowRect;
    QRectF m_rightArrowRect;
    QList<ToolTipRegion> m_toolTipRegions;
};
