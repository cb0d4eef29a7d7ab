#include "MainWindowDayNavigation.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/ViewController.h"

namespace {

const QString dateKey = QStringLiteral("Date");

} // namespace

MainWindowDaySelection::MainWindowDaySelection(DiaryDatabaseController* database, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_selectedDay(DateAdditions::currentDiaryDateWithZeroTime())
{
}

ViewDescriptor::Pointer MainWindowDaySelection::selectedViewDescriptor() const
{
    Diary* diary = m_database ? m_database->diary() : nullptr;
    if (!diary || !m_selectedDay.isValid() || !ProgramClass::exists(NeighbourClass::dayViewController))
        return nullptr;
    auto descriptor = ManagedObjectViewDescriptor::make({{dateKey, m_selectedDay}}, NeighbourClass::dayViewController, diary->objectID().uriRepresentation());
    descriptor->setDatabase(m_database);
    return descriptor;
}

void MainWindowDaySelection::selectDay(const QDateTime& date)
{
    m_selectedDay = DateAdditions::dateWithZeroTime(date);
    if (m_handler)
        m_handler();
}

MainWindowDayNavigation::MainWindowDayNavigation(QObject* parent)
    : QObject(parent)
{
}

void MainWindowDayNavigation::setCurrentController(appkit::ViewController* controller)
{
    m_controller = controller;
}

DisplayingDayPage* MainWindowDayNavigation::dayPage() const
{
    return dynamic_cast<DisplayingDayPage*>(m_controller.data());
}

std::optional<QDateTime> MainWindowDayNavigation::currentDate() const
{
    DisplayingDayPage* page = dayPage();
    Day* day = page ? page->currentDay() : nullptr;
    return day ? std::optional<QDateTime>(day->date()) : std::nullopt;
}

bool MainWindowDayNavigation::navigationPossible() const
{
    if (!currentDate())
        return false;
    return dayPage()->enableNavigationButtons().value_or(true);
}

void MainWindowDayNavigation::selectTextElement()
{
    if (DisplayingDayPage* page = dayPage())
        page->selectElementOfClass(TextElement::staticEntityClass());
}
