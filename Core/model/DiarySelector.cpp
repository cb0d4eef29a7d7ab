#include "DiarySelector.h"

#include "Diary.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Context.h"

Diary* DiarySelector::selectDiaryInContext(store::Context* context)
{
    store::FetchRequest request;
    request.entity = Diary::entityDescription(context);
    const std::optional<QList<store::ManagedObject*>> diaries = context->execute(request);
    if (!diaries) {
        ClassLogger(QStringLiteral("DiarySelector")).error(QStringLiteral("unable to fetch diary object"));
        return nullptr;
    }
    if (diaries->isEmpty())
        return Diary::insert(context);
    return static_cast<Diary*>(diaries->first());
}
