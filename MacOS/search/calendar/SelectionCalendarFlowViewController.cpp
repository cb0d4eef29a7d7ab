#include "SelectionCalendarFlowViewController.h"

#include "MonthCalendarView.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Diary.h"
#include "MacOS/search/LayoutOnResizeView.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <algorithm>
#include <cmath>

namespace {

QDateTime firstDayOfMonthOf(const QDateTime& date)
{
    return DateAdditions::dateWithYear(DateAdditions::yearOfCommonEra(date), DateAdditions::monthOfYear(date), 1);
}

bool isSameMonth(const QDateTime& a, const QDateTime& b)
{
    return DateAdditions::yearOfCommonEra(a) == DateAdditions::yearOfCommonEra(b)
        && DateAdditions::monthOfYear(a) == DateAdditions::monthOfYear(b);
}

} // namespace

SelectionCalendarFlowViewController::SelectionCalendarFlowViewController(Diary* diary, QObject* parent)
    : appkit::ViewController(parent)
    , m_diary(diary)
    , m_configuration(std::make_unique<ConfigurationNode>(configurationKey))
{
    setNibName(QStringLiteral("SelectionCalendarFlowView"));
    const QVariant stored = m_configuration->value(monthKey);
    const QDateTime storedMonth = stored.typeId() == QMetaType::QDateTime ? stored.toDateTime() : QDateTime();
    m_focusedMonth = storedMonth.isValid() ? firstDayOfMonthOf(storedMonth) : firstDayOfMonthOf(DateAdditions::currentDiaryDate());
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_diary)));
}

SelectionCalendarFlowViewController::~SelectionCalendarFlowViewController() = default;

QWidget* SelectionCalendarFlowViewController::loadView()
{
    // Whatever its size, the view is filled with calendars from the bottom up.
    m_view = new LayoutOnResizeView([controller = QPointer<SelectionCalendarFlowViewController>(this)] {
        if (controller)
            controller->layoutMonthCalendars();
    });
    m_view->setObjectName(QStringLiteral("SelectionCalendarFlowView"));
    // One calendar until whoever shows the view gives it its size.
    m_view->resize(200, int(calendarHeight));
    return m_view;
}

void SelectionCalendarFlowViewController::viewDidLoad()
{
    m_awaked = true;
    layoutMonthCalendars();
}

double SelectionCalendarFlowViewController::heightFittingCalendars(double height)
{
    return std::floor(float(height + calendarHeight / 2) / float(calendarHeight)) * calendarHeight;
}

void SelectionCalendarFlowViewController::setClock(DiaryClock clock)
{
    m_clock = std::move(clock);
    for (MonthCalendarController* calendar : std::as_const(m_monthCalendarControllers))
        calendar->setClock(m_clock);
}

MonthCalendarController* SelectionCalendarFlowViewController::makeCalendar(const QDateTime& month)
{
    auto* calendar = new MonthCalendarController(m_diary, month, this);
    calendar->setDelegate(this);
    calendar->setClock(m_clock);
    connect(calendar, &MonthCalendarController::dayChanged, this, &SelectionCalendarFlowViewController::calendarDayChanged);
    calendar->view()->setParent(m_view);
    calendar->view()->show();
    return calendar;
}

QDateTime SelectionCalendarFlowViewController::monthOfCalendar(qsizetype index) const
{
    return DateAdditions::dateByAddingYears(m_focusedMonth, 0, -int(index), 0);
}

void SelectionCalendarFlowViewController::layoutMonthCalendars()
{
    if (!m_view)
        return;
    const qsizetype wanted = qsizetype(m_view->height() / calendarHeight) + 1;
    bool added = false;
    bool removed = false;
    while (m_monthCalendarControllers.size() < wanted) {
        m_monthCalendarControllers.append(makeCalendar(monthOfCalendar(m_monthCalendarControllers.size())));
        added = true;
    }
    while (m_monthCalendarControllers.size() > wanted) {
        endCalendar(m_monthCalendarControllers.takeLast());
        removed = true;
    }
    placeCalendars();
    if (added)
        updateMonthCalenderSelections();
    if (added || removed)
        updateDrawingOptions();
}

void SelectionCalendarFlowViewController::updateDrawingOptions()
{
    const qsizetype count = m_monthCalendarControllers.size();
    for (qsizetype i = 0; i < count; ++i) {
        MonthCalendarController* calendar = m_monthCalendarControllers.at(i);
        calendar->setDrawBottomLine(i > 0);
        calendar->setDrawTopLine(true);
        calendar->setDrawLeftRightArrows(i == count - 2);
    }
}

void SelectionCalendarFlowViewController::placeCalendars()
{
    // Calendar i stands i calendars above the bottom edge; the view's y grows downward.
    const int width = m_view->width();
    const int height = m_view->height();
    for (qsizetype i = 0; i < m_monthCalendarControllers.size(); ++i) {
        const int top = height - int(float(i + 1) * float(calendarHeight));
        m_monthCalendarControllers.at(i)->view()->setGeometry(0, top, width, int(calendarHeight));
    }
}

void SelectionCalendarFlowViewController::calendarDayChanged(const QDateTime& day)
{
    // A calendar that lost its selection has nothing to say.
    if (day.isValid() && day != m_selectedDay)
        setSelectedDay(day);
}

void SelectionCalendarFlowViewController::setSelectedDay(const QDateTime& date)
{
    const QDateTime day = date.isValid() ? DateAdditions::dateWithZeroTime(date) : QDateTime();
    if (day == m_selectedDay || (!day.isValid() && !m_selectedDay.isValid()))
        return;
    m_selectedDay = day;
    if (m_awaked)
        updateMonthCalenderSelections();
    Q_EMIT selectedDayChanged(m_selectedDay);
}

void SelectionCalendarFlowViewController::updateMonthCalenderSelections()
{
    for (MonthCalendarController* calendar : std::as_const(m_monthCalendarControllers)) {
        if (m_selectedDay.isValid() && isSameMonth(calendar->month(), m_selectedDay))
            calendar->setDay(m_selectedDay);
        else if (calendar->day().isValid())
            calendar->setDay(QDateTime());
    }
}

void SelectionCalendarFlowViewController::bringSelectedMonthInView()
{
    // Without a selected day the column stays where it is.
    if (!m_selectedDay.isValid())
        return;
    moveFocusedMonth(firstDayOfMonthOf(m_selectedDay));
}

void SelectionCalendarFlowViewController::monthCalendarLeftArrowClicked(MonthCalendarController*)
{
    moveFocusedMonth(DateAdditions::dateByAddingYears(m_focusedMonth, 0, -1, 0));
}

void SelectionCalendarFlowViewController::monthCalendarRightArrowClicked(MonthCalendarController*)
{
    moveFocusedMonth(DateAdditions::dateByAddingYears(m_focusedMonth, 0, 1, 0));
}

void SelectionCalendarFlowViewController::moveFocusedMonth(const QDateTime& month)
{
    m_focusedMonth = month;
    if (m_configuration)
        m_configuration->setValue(m_focusedMonth, monthKey);
    if (!m_view)
        return;
    // The column the layout would build from nothing: a calendar that shows one of its months
    // moves to its place, which keeps its marks and its view, and only the others are made.
    QList<MonthCalendarController*> previous = std::exchange(m_monthCalendarControllers, {});
    const qsizetype wanted = qsizetype(m_view->height() / calendarHeight) + 1;
    for (qsizetype i = 0; i < wanted; ++i) {
        const QDateTime shown = monthOfCalendar(i);
        const auto kept = std::find_if(previous.begin(), previous.end(), [&shown](MonthCalendarController* calendar) { return isSameMonth(calendar->month(), shown); });
        if (kept != previous.end()) {
            m_monthCalendarControllers.append(*kept);
            previous.erase(kept);
        } else {
            m_monthCalendarControllers.append(makeCalendar(shown));
        }
    }
    for (MonthCalendarController* calendar : std::as_const(previous))
        endCalendar(calendar);
    placeCalendars();
    updateMonthCalenderSelections();
    updateDrawingOptions();
}

void SelectionCalendarFlowViewController::endCalendar(MonthCalendarController* calendar)
{
    disconnect(calendar, nullptr, this, nullptr);
    // The calendar may be the one whose click got us here: it goes at the next turn of the loop.
    DisposeCenter::sharedCenter().disposeLater(calendar);
}

void SelectionCalendarFlowViewController::endAllCalendars()
{
    const QList<MonthCalendarController*> calendars = std::exchange(m_monthCalendarControllers, {});
    for (MonthCalendarController* calendar : calendars)
        endCalendar(calendar);
}

void SelectionCalendarFlowViewController::dispose()
{
    endAllCalendars();
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
}
