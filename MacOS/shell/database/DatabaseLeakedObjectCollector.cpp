#include "DatabaseLeakedObjectCollector.h"

#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <array>

namespace {

struct Collectable {
    QString entityName;
    QString fetchErrorFormat;
};

const std::array<Collectable, 3>& collectables()
{
    static const std::array<Collectable, 3> list{{
        {QStringLiteral("Topic"), QStringLiteral("error fetching unused topics: %@")},
        {QStringLiteral("Place"), QStringLiteral("error fetching unused places: %@")},
        {QStringLiteral("Person"), QStringLiteral("error fetching unused persons: %@")},
    }};
    return list;
}

const QString itemsKey = QStringLiteral("items");

} // namespace

DatabaseLeakedObjectCollector::DatabaseLeakedObjectCollector(store::Context* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
}

DatabaseLeakedObjectCollector::~DatabaseLeakedObjectCollector() = default;

void DatabaseLeakedObjectCollector::dispose()
{
    m_context = nullptr;
}

int DatabaseLeakedObjectCollector::collect()
{
    if (!m_context)
        return 0;
    store::Context& context = *m_context;
    ContextAdditions::save(context);
    int deleted = 0;
    for (const Collectable& collectable : collectables()) {
        store::FetchRequest request;
        request.entity = context.model().entity(collectable.entityName);
        request.includesSubentities = false;
        foundation::Error fetchError;
        const std::optional<QList<store::ManagedObject*>> objects = request.entity ? context.execute(request, &fetchError) : std::nullopt;
        if (!objects) {
            error(collectable.fetchErrorFormat, fetchError);
            continue;
        }
        for (store::ManagedObject* object : *objects) {
            if (object->toMany(itemsKey).isEmpty()) {
                context.deleteObject(object);
                ++deleted;
            }
        }
    }
    if (!ContextAdditions::saveAndRollbackOnError(context))
        return 0;
    return deleted;
}
