#include "MonthCalendarView.h"

#include "MonthCalendarController.h"
#include "MonthCalendarStyle.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "platform/appkit/InterfaceImages.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

MonthCalendarView::MonthCalendarView(MonthCalendarController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("MonthCalendar"));
    setFocusPolicy(Qt::StrongFocus);
    m_arrowImageLeft = appkit::InterfaceImages::named("CalendarArrowLeft");
    m_arrowImageRight = appkit::InterfaceImages::named("CalendarArrowRight");
    const QDateTime month = controller->month();
    m_title = QStringLiteral("%1 %2").arg(QLocale().toString(month.date(), QStringLiteral("MMMM"))).arg(DateAdditions::yearOfCommonEra(month));
    m_firstDayOfMonth = controller->firstDayOfMonth();
    m_firstDayOfFirstWeek = firstDayOfFirstWeekFor(m_firstDayOfMonth, userFirstWeekday());
    resize(160, 160);
}

MonthCalendarView::~MonthCalendarView() = default;

MonthCalendarController* MonthCalendarView::controller() const
{
    return m_controller;
}

int MonthCalendarView::userFirstWeekday()
{
    // Qt counts Monday 1 to Sunday 7.
    return int(QLocale().firstDayOfWeek()) % 7 + 1;
}

QDateTime MonthCalendarView::firstDayOfFirstWeekFor(const QDateTime& firstDayOfMonth, int firstWeekday)
{
    QDateTime date = firstDayOfMonth;
    for (int step = 0; step < dayCountPerWeek && DateAdditions::dayOfWeek(date) != firstWeekday; ++step)
        date = DateAdditions::dateByAddingYears(date, 0, 0, -1);
    return date;
}

void MonthCalendarView::setDrawBottomLine(bool draw)
{
    if (draw == m_drawBottomLine)
        return;
    m_drawBottomLine = draw;
    update();
}

void MonthCalendarView::setDrawTopLine(bool draw)
{
    if (draw == m_drawTopLine)
        return;
    m_drawTopLine = draw;
    update();
}

void MonthCalendarView::setDrawLeftRightArrows(bool draw)
{
    if (draw == m_drawLeftRightArrows)
        return;
    m_drawLeftRightArrows = draw;
    update();
}

bool MonthCalendarView::isInShownMonth(const QDateTime& date) const
{
    return DateAdditions::monthOfYear(date) == DateAdditions::monthOfYear(m_firstDayOfMonth);
}

QRectF MonthCalendarView::cellRect(int row, int column) const
{
    // Products in single precision, sums in double, as the grid lines are drawn.
    return QRectF(m_allDaysRect.x() + double(float(column) * m_dayWidth), m_allDaysRect.y() + double(float(row) * m_weekHeight),
                  m_dayWidth, m_weekHeight);
}

void MonthCalendarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ensureLaidOut();
}

void MonthCalendarView::ensureLaidOut()
{
    // Qt has no live resize: the tool-tip areas follow every change of size.
    if (calculateRects())
        updateToolTips();
}

bool MonthCalendarView::calculateRects()
{
    const QSize size = this->size();
    if (size == m_lastSize)
        return false;
    const MonthCalendarStyle& style = MonthCalendarStyle::shared();
    const double w = size.width();
    const double h = size.height();

    m_titleSize = style.titleDrawingAttributes.measure(m_title);
    const QSizeF titleSize = m_titleSize;
    m_titleStartPoint = QPointF((w - titleSize.width()) / 2, 6);

    const double arrowY = m_titleStartPoint.y() + titleSize.height() / 2;
    m_leftArrowRect = QRectF(QPointF(6, arrowY - m_arrowImageLeft.height() / 2.0), m_arrowImageLeft.size());
    m_rightArrowRect = QRectF(QPointF(w - 6 - m_arrowImageRight.width(), arrowY - m_arrowImageRight.height() / 2.0), m_arrowImageRight.size());

    m_columnHeaderRects.clear();
    const qsizetype columns = style.dayNames.size();
    const float columnWidth = float(w) / float(columns);
    const double headerY = titleSize.height() + m_titleStartPoint.y() + 3;
    const double headerHeight = style.dayNameSizes.value(0).height();
    float left = 0;
    for (qsizetype i = 0; i < columns; ++i) {
        const float right = left + columnWidth;
        m_columnHeaderRects.append(QRectF(left, headerY, right - left, headerHeight));
        left = right;
    }

    const double gridY = headerY + headerHeight + 2;
    m_allDaysRect = QRectF(0, gridY, w, h - gridY);
    m_weekHeight = float(m_allDaysRect.height() / weekCount);
    m_dayWidth = float(m_allDaysRect.width() / dayCountPerWeek);
    m_lastSize = size;
    return true;
}

void MonthCalendarView::updateToolTips()
{
    m_toolTipRegions.clear();
    QDateTime date = m_firstDayOfFirstWeek;
    for (int row = 0; row < weekCount; ++row) {
        for (int column = 0; column < dayCountPerWeek; ++column) {
            if (isInShownMonth(date))
                m_toolTipRegions.append({cellRect(row, column), row * dayCountPerWeek + column});
            date = DateAdditions::dateByAddingYears(date, 0, 0, 1);
        }
    }
    m_toolTipRegions.append({m_leftArrowRect, leftArrowToolTip});
    m_toolTipRegions.append({m_rightArrowRect, rightArrowToolTip});
}

QString MonthCalendarView::stringForToolTip(int userData) const
{
    if (userData == leftArrowToolTip)
        return m_drawLeftRightArrows ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ArrowLeft_Tooltip")) : QString();
    if (userData == rightArrowToolTip)
        return m_drawLeftRightArrows ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ArrowRight_Tooltip")) : QString();
    if (userData < 0) {
        error(QStringLiteral("unknown user data: %d"), userData);
        return {};
    }
    if (!m_controller)
        return {};
    return m_controller->toolTipForDate(DateAdditions::dateByAddingYears(m_firstDayOfFirstWeek, 0, 0, userData));
}

QString MonthCalendarView::toolTipAt(const QPointF& point) const
{
    for (const ToolTipRegion& region : m_toolTipRegions) {
        if (region.rect.contains(point))
            return stringForToolTip(region.userData);
    }
    return {};
}

bool MonthCalendarView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        ensureLaidOut();
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

std::optional<QDateTime> MonthCalendarView::dateOfCellAt(const QPointF& point) const
{
    // Only the grid holds days: a click on the title or the weekday names selects none.
    if (!m_allDaysRect.contains(point) || m_weekHeight <= 0 || m_dayWidth <= 0)
        return std::nullopt;
    const int row = int((point.y() - m_allDaysRect.y()) / m_weekHeight);
    const int column = int((point.x() - m_allDaysRect.x()) / m_dayWidth);
    if (row < 0 || row >= weekCount || column < 0 || column >= dayCountPerWeek)
        return std::nullopt;
    return DateAdditions::dateByAddingYears(m_firstDayOfFirstWeek, 0, 0, row * dayCountPerWeek + column);
}

bool MonthCalendarView::handleArrowClick(const QPointF& point)
{
    MonthCalendarDelegate* delegate = m_controller ? m_controller->delegate() : nullptr;
    if (!m_drawLeftRightArrows || !delegate)
        return false;
    // The delegate may rebuild the calendars: this view must not be gone before it returns.
    if (m_leftArrowRect.contains(point)) {
        delegate->monthCalendarLeftArrowClicked(m_controller);
        return true;
    }
    if (m_rightArrowRect.contains(point)) {
        delegate->monthCalendarRightArrowClicked(m_controller);
        return true;
    }
    return false;
}

void MonthCalendarView::selectCellAt(const QPointF& point)
{
    const std::optional<QDateTime> date = dateOfCellAt(point);
    if (date && isInShownMonth(*date) && m_controller)
        m_controller->setDay(*date);
}

void MonthCalendarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    ensureLaidOut();
    const QPointF point = event->position();
    if (!handleArrowClick(point))
        selectCellAt(point);
}

void MonthCalendarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    ensureLaidOut();
    const QPointF point = event->position();
    // A quick second click on an arrow steps once more: the arrows lie in the header too.
    if (handleArrowClick(point))
        return;
    const QRectF header(0, 0, width(), height() - m_allDaysRect.height());
    if (header.contains(point)) {
        if (auto* mainWindow = qobject_cast<MainWindow*>(window())) {
            mainWindow->selectDate();
            return;
        }
    }
    mousePressEvent(event);
}

void MonthCalendarView::keyPressEvent(QKeyEvent* event)
{
    // Every key ends here; only the arrows move the selection, and only within the month.
    event->accept();
    if (!m_controller || !m_controller->day().isValid())
        return;
    int days = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        days = -dayCountPerWeek;
        break;
    case Qt::Key_Down:
        days = dayCountPerWeek;
        break;
    case Qt::Key_Right:
        days = 1;
        break;
    case Qt::Key_Left:
        days = -1;
        break;
    default:
        return;
    }
    const QDateTime date = DateAdditions::dateByAddingYears(m_controller->day(), 0, 0, days);
    if (DateAdditions::monthOfYear(date) == DateAdditions::monthOfYear(m_controller->month()))
        m_controller->setDay(date);
}

void MonthCalendarView::paintEvent(QPaintEvent*)
{
    ensureLaidOut();
    QPainter painter(this);
    drawCalendar(painter);
}
