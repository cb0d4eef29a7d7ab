#include "SidebarCalendarFlow.h"

#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

namespace {

// The column of month calendars as the sidebar uses it.
class MonthCalendarFlow : public SidebarCalendarFlow {
public:
    explicit MonthCalendarFlow(Diary* diary)
        : m_controller(std::make_unique<SelectionCalendarFlowViewController>(diary))
    {
        QObject::connect(m_controller.get(), &SelectionCalendarFlowViewController::selectedDayChanged, m_controller.get(), [this] {
            if (m_handler)
                m_handler();
        });
    }

    QWidget* view() override { return m_controller->view(); }
    QDateTime selectedDay() const override { return m_controller->selectedDay(); }
    void setSelectedDay(const QDateTime& day) override { m_controller->setSelectedDay(day); }
    void bringSelectedMonthInView() override { m_controller->bringSelectedMonthInView(); }
    void setSelectedDayHandler(std::function<void()> handler) override { m_handler = std::move(handler); }
    void dispose() override
    {
        m_handler = {};
        DisposeCenter::sharedCenter().dispose(m_controller.get());
    }

private:
    std::unique_ptr<SelectionCalendarFlowViewController> m_controller;
    std::function<void()> m_handler;
};

} // namespace

std::unique_ptr<SidebarCalendarFlow> SidebarCalendarFlow::make(Diary* diary)
{
    return std::make_unique<MonthCalendarFlow>(diary);
}
