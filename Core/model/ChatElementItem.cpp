#include "ChatElementItem.h"

#include "ChatElement.h"
#include "ItemTimes.h"

#include "platform/foundation/StringFormat.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(ChatElementItem, store::ManagedObject)

void ChatElementItem::setStartedDate(const QDateTime& date)
{
    setValueAnnouncing(QStringLiteral("startedDate"), toVariant(date), {startedTimeKey, durationKey});
}

void ChatElementItem::setUpdatedDate(const QDateTime& date)
{
    setValueAnnouncing(QStringLiteral("updatedDate"), toVariant(date), {durationKey});
}

QString ChatElementItem::startedTime() const
{
    return ItemTimes::shortTime(startedDate());
}

QString ChatElementItem::duration() const
{
    const ItemTimes::Span span = ItemTimes::spanBetween(startedDate(), updatedDate());
    const auto amount = [this](qint64 value, const char* unit) {
        return foundation::format(QStringLiteral("%d %@"), int(value), localizedString(QString::fromLatin1(unit)));
    };
    if (span.hours > 0)
        return amount(span.hours, "Hours") + QStringLiteral(", ") + amount(span.minutes, "Minutes");
    if (span.minutes > 0)
        return amount(span.minutes, "Minutes") + QStringLiteral(", ") + amount(span.seconds, "Seconds");
    if (span.seconds > 0)
        return amount(span.seconds, "Seconds");
    return QStringLiteral("");
}

QVariant ChatElementItem::derivedValue(const QString& key) const
{
    if (key == startedTimeKey)
        return startedTime();
    if (key == durationKey)
        return duration();
    return DiaryObject::derivedValue(key);
}
