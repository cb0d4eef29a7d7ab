#include "NamedRecord.h"

#include "Diary.h"

#include "Core/store/ContextAdditions.h"

#include "platform/objectstore/Context.h"

NamedRecord* NamedRecord::recordNamed(const store::EntityClass& kind, Diary* diary, const QString& name)
{
    return static_cast<NamedRecord*>(ManagedObjectAdditions::fetchObject(
        *diary, kind, store::Predicate::withFormat(QStringLiteral("diary=%@ AND name=%@"), diary, name)));
}

NamedRecord* NamedRecord::recordNamedMakingIt(const store::EntityClass& kind, Diary* diary, const QString& name)
{
    if (NamedRecord* known = recordNamed(kind, diary, name))
        return known;
    auto* record = static_cast<NamedRecord*>(diary->managedObjectContext()->insertNewObject(kind.name()));
    record->setName(name);
    record->setDiary(diary);
    return record;
}

std::optional<qsizetype> NamedRecord::deleteUnreferencedRecords(store::Context& context, const store::EntityClass& kind, foundation::Error* error)
{
    store::FetchRequest request;
    request.entity = kind.entityIn(&context);
    request.includesSubentities = false;
    const std::optional<QList<store::ManagedObject*>> records = context.execute(request, error);
    if (!records)
        return std::nullopt;
    qsizetype deleted = 0;
    for (store::ManagedObject* object : *records) {
        if (!static_cast<NamedRecord*>(object)->isReferenced()) {
            context.deleteObject(object);
            ++deleted;
        }
    }
    return deleted;
}
