#include "DiarySelector.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diary.h"
#include "platform/objectstore/Context.h"

Diary* DiarySelector::selectDiaryInContext(store::Context& context)
{
    store::FetchRequest request;
    request.entity = context.model().entity(Diary::staticEntityClass().name());
    foundation::Error error;
    const std::optional<QList<store::ManagedObject*>> diaries = request.entity ? context.execute(request, &error) : std::nullopt;
    if (!diaries) {
        ClassLogger(QStringLiteral("DiarySelector")).error(QStringLiteral("unable to fetch diary object"));
        return nullptr;
    }
    if (diaries->isEmpty())
        return store::insertObjectOfClass<Diary>(&context);
    return dynamic_cast<Diary*>(diaries->first());
}
