#pragma once

#include "FetchRequest.h"

#include <QList>
#include <QString>

namespace store {

// What an aggregate fetch makes of the values at one key path of to-one relationships.
struct AggregateColumn {
    enum class Function {
        // One row per distinct value. A path that ends at an attribute groups by its value (nil
        // is a value of its own); a path that ends at an object (an empty path: the object
        // found) groups by that object, whose identifier the column holds, and leaves out the
        // objects that lead to none.
        GroupBy,
        // How many objects have a value at the attribute; an empty path counts every object.
        Count,
        // The sum of the numbers at the attribute: a whole number for integer attributes, else a
        // double; 0 when there are none.
        Sum,
        // The smallest or largest value at the attribute, of its type; nil when there is none.
        Minimum,
        Maximum,
    };

    Function function = Function::GroupBy;
    QString keyPath;

    static AggregateColumn groupBy(const QString& keyPath) { return {Function::GroupBy, keyPath}; }
    static AggregateColumn count(const QString& keyPath = {}) { return {Function::Count, keyPath}; }
    static AggregateColumn sum(const QString& keyPath) { return {Function::Sum, keyPath}; }
    static AggregateColumn minimum(const QString& keyPath) { return {Function::Minimum, keyPath}; }
    static AggregateColumn maximum(const QString& keyPath) { return {Function::Maximum, keyPath}; }
};

// The objects a fetch request finds (its entity and predicate; its order and limit do not
// apply), summed up column by column: one row per group, or a single row when no column
// groups.
struct AggregateRequest {
    FetchRequest fetch;
    QList<AggregateColumn> columns;
};

} // namespace store
