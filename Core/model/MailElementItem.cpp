#include "MailElementItem.h"

#include "ItemTimes.h"

#include "Core/dates/DateAdditions.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(MailElementItem, store::ManagedObject)

MailElementItem* MailElementItem::insertWithInternalID(store::Context* context, const QString& internalID)
{
    MailElementItem* item = insert(context);
    item->setFrom(QStringLiteral(""));
    item->setSubject(QStringLiteral(""));
    item->setTo(QStringLiteral(""));
    item->setInternalID(internalID);
    item->setDate(DateAdditions::currentDiaryDate());
    return item;
}

void MailElementItem::setDate(const QDateTime& date)
{
    setValueAnnouncing(QStringLiteral("date"), toVariant(date), {timeKey});
}

QString MailElementItem::time() const
{
    return ItemTimes::shortTime(date());
}

QVariant MailElementItem::derivedValue(const QString& key) const
{
    if (key == timeKey)
        return time();
    return DiaryObject::derivedValue(key);
}
