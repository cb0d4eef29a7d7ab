#include "SidebarCalendarFlow.h"

#include "Core/dates/DateAdditions.h"

#include <QPointer>
#include <QWidget>

namespace {

// Holds the selected day behind an empty pane until the month calendars take its place.
class EmptyCalendarFlow : public SidebarCalendarFlow {
public:
    ~EmptyCalendarFlow() override { delete m_view; }

    QWidget* view() override
    {
        if (!m_view)
            m_view = new QWidget;
        return m_view;
    }
    QDateTime selectedDay() const override { return m_selectedDay; }
    void setSelectedDay(const QDateTime& day) override
    {
        const QDateTime zeroTime = day.isValid() ? DateAdditions::dateWithZeroTime(day) : QDateTime();
        if (zeroTime == m_selectedDay)
            return;
        m_selectedDay = zeroTime;
        if (m_handler)
            m_handler();
    }
    void bringSelectedMonthInView() override {}
    void setSelectedDayHandler(std::function<void()> handler) override { m_handler = std::move(handler); }
    void dispose() override { m_handler = {}; }

private:
    QPointer<QWidget> m_view;
    QDateTime m_selectedDay;
    std::function<void()> m_handler;
};

} // namespace

std::unique_ptr<SidebarCalendarFlow> SidebarCalendarFlow::make(Diary*)
{
    return std::make_unique<EmptyCalendarFlow>();
}
