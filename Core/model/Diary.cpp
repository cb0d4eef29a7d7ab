#include "Diary.h"

#include "Day.h"

#include "Core/dates/DateAdditions.h"
#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Diary, store::ManagedObject)

Day* Diary::dayWithDate(const QDateTime& date, bool createIfNotExists)
{
    if (!date.isValid()) {
        error(QStringLiteral("trying to get day with nil date"));
        return nullptr;
    }
    const QDateTime day = DateAdditions::dateWithZeroTime(date);
    store::Context& context = *managedObjectContext();
    store::FetchRequest request;
    request.entity = Day::entityDescription(&context);
    request.predicate = store::Predicate::withFormat(QStringLiteral("date=%@"), day);
    foundation::Error fetchError;
    const std::optional<QList<store::ManagedObject*>> found = context.execute(request, &fetchError);
    if (!found) {
        error(QStringLiteral("unable to fetch day: %@"), fetchError);
        return nullptr;
    }
    if (!found->isEmpty())
        return static_cast<Day*>(found->first());
    if (!createIfNotExists)
        return nullptr;
    Day* created = Day::insert(&context);
    created->setDate(day);
    created->setDiary(this);
    return created;
}

Day* Diary::currentDay()
{
    return dayWithDate(DateAdditions::currentDiaryDate());
}
