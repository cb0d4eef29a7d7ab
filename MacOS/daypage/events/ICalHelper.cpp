#include "ICalHelper.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Day.h"
#include "platform/system/Workspace.h"

#include <QFile>

QStringList ICalHelper::commandForDay(const QString& templateText, const QString& dayText)
{
    QStringList command;
    for (QString line : templateText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        command.append(line.replace(QStringLiteral("%@"), dayText));
    }
    return command;
}

bool ICalHelper::openiCalAndShowEvent(CalendarElementEvent* event)
{
    QFile script(scriptResource);
    if (!script.exists()) {
        ClassLogger(QStringLiteral("ICalHelper")).log(QStringLiteral("script not found"));
        return false;
    }
    if (!script.open(QIODevice::ReadOnly)) {
        ClassLogger(QStringLiteral("ICalHelper")).log(QStringLiteral("unable to load script at URL '%@'"), scriptResource);
        return false;
    }
    const QString templateText = QString::fromUtf8(script.readAll());
    CalendarElement* element = event ? event->element() : nullptr;
    Day* day = element ? element->day() : nullptr;
    if (!day)
        return false;
    // The calendar programs here read the day as an ISO date.
    const QString dayText = day->date().toUTC().date().toString(Qt::ISODate);
    const QStringList command = commandForDay(templateText, dayText);
    if (!sys::Workspace::shared()->startCommand(command)) {
        ClassLogger(QStringLiteral("ICalHelper")).log(QStringLiteral("script execute error: %@"), command.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

CalendarElement* CalendarSelector::elementInDay(Day* day)
{
    return day ? static_cast<CalendarElement*>(day->elementOfClass(CalendarElement::staticEntityClass())) : nullptr;
}
