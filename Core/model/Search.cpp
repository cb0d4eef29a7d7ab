#include "Search.h"

#include "platform/objectstore/Context.h"

// No entity description of its own: fetches name the kinds of search.
const store::EntityClass& Search::staticEntityClass()
{
    static const store::EntityClass entityClass(QStringLiteral("Search"), &store::ManagedObject::staticEntityClass(),
                                                [] { return std::unique_ptr<store::ManagedObject>(new Search); }, false);
    return entityClass;
}

namespace {
[[maybe_unused]] const bool searchIsRegistered = [] {
    store::EntityClassRegistry::shared().registerClass(&Search::staticEntityClass());
    return true;
}();
} // namespace

QString Search::displayTitle() const
{
    return QStringLiteral("");
}

QVariant Search::derivedValue(const QString& key) const
{
    if (key == displayTitleKey)
        return displayTitle();
    return DiaryObject::derivedValue(key);
}
