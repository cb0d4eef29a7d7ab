#include "MainWindowController.h"

#include "MainWindow.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/objectstore/Context.h"

#include <QLocale>

std::optional<QDateTime> MainWindowController::currentDate() const
{
    auto* page = m_containerView ? dynamic_cast<const DayPage*>(m_containerView->currentViewController()) : nullptr;
    if (!page)
        return std::nullopt;
    const QDateTime day = page->calendarDay();
    return day.isValid() ? std::optional<QDateTime>(day) : std::nullopt;
}

void MainWindowController::deleteDayContents()
{
    const std::optional<QDateTime> date = currentDate();
    if (!date)
        return;
    // Diary dates are wall-clock times kept as UTC: the date part is the day the user sees.
    const QString shown = QLocale().toString(date->date(), QLocale::ShortFormat);
    auto* alert = new AlertSheet;
    alert->setMessage(foundation::format(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("DeleteDayContents")), shown));
    QPointer<MainWindowController> self(this);
    alert->addOKButton([self](AlertSheet&) {
        if (self)
            self->deleteDayContentsNow();
    });
    alert->addCancelButton();
    alert->beginSheetModalForWindow(window());
}

void MainWindowController::deleteDayContentsNow()
{
    const std::optional<QDateTime> date = currentDate();
    Diary* diary = m_databaseController ? m_databaseController->diary() : nullptr;
    if (!date || !diary)
        return;
    Day* day = diary->dayWithDate(*date, false);
    if (!day)
        return;
    store::Context& context = *diary->managedObjectContext();
    try {
        ContextAdditions::save(context);
        for (Element* element : day->elements())
            element->deleteContents();
        info(QStringLiteral("day content deleted"));
        ContextAdditions::save(context);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error deleting day contents %@"), exception.description());
        context.rollback();
    }
}
