#include "DaemonFeelingDataCollector.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"

DaemonFeelingDataCollector::DaemonFeelingDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
}

void DaemonFeelingDataCollector::menuBarMessage(const QString&, const QVariant& object)
{
    bool isNumber = false;
    const qint64 value = object.toLongLong(&isNumber);
    if (!isNumber || !FeelingElement::isValidValue(value)) {
        error(QStringLiteral("the feeling %@ is no feeling value"), object);
        return;
    }
    const bool stored = updateDatabase(
        [this, value](Diary& diary) {
            Day* today = diary.currentDay();
            if (!today)
                throwError(QStringLiteral("unable to get today's day"));
            today->feelingElement()->setValue(value);
            return true;
        },
        [this](const std::exception& raised) { error(QStringLiteral("%@"), describeCaughtException(raised)); });
    if (!stored || !configuration())
        return;
    configuration()->setValue(DateAdditions::currentDiaryDateWithZeroTime(), lastSpecifyDateKey);
    configuration()->setValue(value, lastSpecifyValueKey);
}
