#include "Context.h"
#include "SqlTranslator.h"

#include <QThread>

#include <algorithm>

namespace store {
namespace {

using Function = AggregateColumn::Function;

// What one column asks of the store: the attribute it ends at, or for grouping by objects the
// object it ends at (none: the object found).
struct ColumnPlan {
    Function function = Function::GroupBy;
    QStringList path;
    const Attribute* attribute = nullptr;
    bool groupsByObject = false;
};

bool isSummable(AttributeType type)
{
    return isNumericType(type) || type == AttributeType::Boolean;
}

bool isWhole(AttributeType type)
{
    return type != AttributeType::Double;
}

// Finds where the column's path leads, without SQL; an error text for a path that no column can
// take.
QString planColumn(const Entity& entity, const AggregateColumn& column, ColumnPlan& plan)
{
    plan.function = column.function;
    plan.path = column.keyPath.isEmpty() ? QStringList() : column.keyPath.split(QLatin1Char('.'));
    const Entity* current = &entity;
    for (qsizetype i = 0; i < plan.path.size(); ++i) {
        const QString& step = plan.path.at(i);
        const bool last = i == plan.path.size() - 1;
        if (const Attribute* attribute = current->attribute(step); attribute && last) {
            plan.attribute = attribute;
            break;
        }
        const Relationship* relationship = current->relationship(step);
        if (!relationship || relationship->toMany)
            return QStringLiteral("keypath %1 is no path of to-one relationships of entity %2").arg(column.keyPath, entity.name());
        current = relationship->destination;
    }
    if (!plan.attribute) {
        if (column.function == Function::GroupBy) {
            plan.groupsByObject = true;
            return {};
        }
        if (column.function == Function::Count && plan.path.isEmpty())
            return {};
        return QStringLiteral("keypath %1 ends at no attribute of entity %2").arg(column.keyPath, entity.name());
    }
    if (column.function == Function::Sum && !isSummable(plan.attribute->type))
        return QStringLiteral("attribute %1 of entity %2 holds no numbers to sum").arg(column.keyPath, entity.name());
    return {};
}

// A text that is equal for equal group values, as predicates compare them.
QString groupKeyPart(const QVariant& value)
{
    if (predicates::isNil(value))
        return QStringLiteral("n");
    if (const std::optional<ObjectID> id = predicates::objectIdentity(value))
        return QLatin1Char('o') + id->description();
    if (predicates::isIntegral(value))
        return QLatin1Char('i') + QString::number(value.toLongLong());
    if (predicates::isNumber(value)) {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QLatin1Char('i') + QString::number(qint64(number));
        return QLatin1Char('d') + QString::number(number, 'g', 17);
    }
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return QLatin1Char('t') + QString::number(value.toDateTime().toMSecsSinceEpoch());
    return QLatin1Char('s') + value.toString();
}

// The value at the plan's path, following to-ones from the object.
QVariant valueAlong(const ManagedObject* object, const ColumnPlan& plan)
{
    if (plan.path.isEmpty())
        return QVariant::fromValue(object->objectID());
    const QVariant value = object->valueForKeyPath(plan.path.join(QLatin1Char('.')));
    if (plan.groupsByObject) {
        const std::optional<ObjectID> id = predicates::objectIdentity(value);
        return id ? QVariant::fromValue(*id) : QVariant();
    }
    return value;
}

// One group's results, column by column, while the objects are summed up in memory.
struct Accumulator {
    QVariantList values;
    QList<double> realSums;
    QList<qint64> wholeSums;
};

void accumulate(Accumulator& group, const QList<ColumnPlan>& plans, const QVariantList& values)
{
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const ColumnPlan& plan = plans.at(i);
        const QVariant& value = values.at(i);
        switch (plan.function) {
        case Function::GroupBy:
            break;
        case Function::Count:
            if (plan.path.isEmpty() || !predicates::isNil(value))
                group.values[i] = group.values.at(i).toLongLong() + 1;
            break;
        case Function::Sum:
            if (predicates::isNil(value))
                break;
            if (isWhole(plan.attribute->type))
                group.wholeSums[i] += value.toLongLong();
            else
                group.realSums[i] += value.toDouble();
            break;
        case Function::Minimum:
        case Function::Maximum: {
            if (predicates::isNil(value))
                break;
            const QVariant& kept = group.values.at(i);
            const std::optional<int> order = predicates::compareValues(value, kept);
            const bool better = plan.function == Function::Minimum ? order.value_or(0) < 0 : order.value_or(0) > 0;
            if (predicates::isNil(kept) || better)
                group.values[i] = value;
            break;
        }
        }
    }
}

Accumulator newGroup(const QList<ColumnPlan>& plans, const QVariantList& values)
{
    Accumulator group;
    group.realSums.resize(plans.size());
    group.wholeSums.resize(plans.size());
    for (qsizetype i = 0; i < plans.size(); ++i) {
        switch (plans.at(i).function) {
        case Function::GroupBy: group.values.append(values.at(i)); break;
        case Function::Count: group.values.append(qint64(0)); break;
        default: group.values.append(QVariant()); break;
        }
    }
    return group;
}

QVariantList finished(const Accumulator& group, const QList<ColumnPlan>& plans)
{
    QVariantList row = group.values;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        if (plans.at(i).function == Function::Sum)
            row[i] = isWhole(plans.at(i).attribute->type) ? QVariant(group.wholeSums.at(i)) : QVariant(group.realSums.at(i));
    }
    return row;
}

} // namespace

std::optional<QList<QVariantList>> Context::aggregate(const AggregateRequest& request, foundation::Error* error)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used on a thread other than its own");
    processPendingChanges();
    const Entity* entity = request.fetch.entity;
    const auto invalid = [error](const QString& reason) -> std::optional<QList<QVariantList>> {
        if (error)
            *error = StoreError::make(StoreError::InvalidFetch, reason);
        return std::nullopt;
    };
    if (!entity || &entity->model() != &model())
        return invalid(QStringLiteral("A fetch request must have an entity of the context's model."));
    for (const AggregateColumn& column : request.columns) {
        ColumnPlan plan;
        if (const QString problem = planColumn(*entity, column, plan); !problem.isEmpty())
            return invalid(problem);
    }

    const QList<const Entity*> entities = request.fetch.includesSubentities ? entity->selfAndDescendants() : QList<const Entity*>{entity};
    SqlTranslator translator(*entity);
    const SqlTranslator::Result where = translator.translate(request.fetch.predicate);
    if (where.status == SqlTranslator::Status::Invalid)
        return invalid(where.error);
    QStringList selected;
    QStringList grouped;
    QStringList reachingObjects;
    QList<const Attribute*> attributes;
    for (const AggregateColumn& column : request.columns) {
        ColumnPlan plan;
        planColumn(*entity, column, plan);
        attributes.append(plan.attribute);
        if (plan.groupsByObject) {
            SqlTranslator::ObjectColumns object;
            const SqlTranslator::Result path = translator.translateObjectPath(column.keyPath, object);
            if (path.status == SqlTranslator::Status::Invalid)
                return invalid(path.error);
            selected.append(object.key);
            selected.append(object.entityNumber);
            grouped.append(object.key);
            reachingObjects.append(object.key + QStringLiteral(" IS NOT NULL"));
            continue;
        }
        QString sql = QStringLiteral("1");
        if (plan.attribute) {
            SqlTranslator::ValueColumn value;
            const SqlTranslator::Result path = translator.translateValuePath(column.keyPath, value);
            if (path.status == SqlTranslator::Status::Invalid)
                return invalid(path.error);
            sql = value.sql;
        }
        switch (plan.function) {
        case Function::GroupBy:
            selected.append(sql);
            grouped.append(sql);
            break;
        case Function::Count: selected.append(plan.attribute ? QStringLiteral("COUNT(%1)").arg(sql) : QStringLiteral("COUNT(*)")); break;
        case Function::Sum:
            selected.append(isWhole(plan.attribute->type) ? QStringLiteral("IFNULL(SUM(%1), 0)").arg(sql) : QStringLiteral("TOTAL(%1)").arg(sql));
            break;
        case Function::Minimum: selected.append(QStringLiteral("MIN(%1)").arg(sql)); break;
        case Function::Maximum: selected.append(QStringLiteral("MAX(%1)").arg(sql)); break;
        }
    }

    // An unsaved change of any object on the way may alter what the store would answer.
    QList<const Entity*> onTheWay = entities;
    for (const Entity* joined : translator.joinedEntities())
        onTheWay += joined->selfAndDescendants();
    if (where.status != SqlTranslator::Status::Translated || !pendingObjects(onTheWay).isEmpty() || selected.isEmpty())
        return aggregateInMemory(request, error);

    const TableLayout& table = entity->table();
    QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4 AND (%5)")
                      .arg(selected.join(QStringLiteral(", ")), sqlite::quotedIdentifier(table.name), translator.joins(),
                           SqlTranslator::entityRestriction(entities, translator.picksRowsByIndex()), where.sql);
    for (const QString& condition : std::as_const(reachingObjects))
        sql += QStringLiteral(" AND ") + condition;
    if (!grouped.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + grouped.join(QStringLiteral(", "));

    const QString identifier = storeIdentifier();
    QList<QVariantList> rows;
    const bool done = readRows(
        sql, where.bindings,
        [&](const sqlite::Statement& statement) {
            QVariantList row;
            int index = 0;
            for (qsizetype i = 0; i < request.columns.size(); ++i) {
                const Function function = request.columns.at(i).function;
                const Attribute* attribute = attributes.at(i);
                if (function == Function::GroupBy && !attribute) {
                    const Entity* found = model().entityForNumber(int(statement.int64(index + 1)));
                    row.append(found ? QVariant::fromValue(ObjectID::permanent(found, statement.int64(index), identifier)) : QVariant());
                    index += 2;
                    continue;
                }
                if (function == Function::Count)
                    row.append(statement.int64(index));
                else if (function == Function::Sum)
                    row.append(isWhole(attribute->type) ? QVariant(statement.int64(index)) : QVariant(statement.real(index)));
                else
                    row.append(statement.value(index, attribute->type));
                ++index;
            }
            rows.append(row);
            return true;
        },
        error);
    if (!done)
        return std::nullopt;
    return rows;
}

std::optional<QList<QVariantList>> Context::aggregateInMemory(const AggregateRequest& request, foundation::Error* error)
{
    FetchRequest unordered = request.fetch;
    unordered.sortDescriptors.clear();
    unordered.fetchLimit = 0;
    const std::optional<QList<ManagedObject*>> objects = fetch(unordered, error);
    if (!objects)
        return std::nullopt;
    QList<ColumnPlan> plans;
    for (const AggregateColumn& column : request.columns) {
        ColumnPlan plan;
        planColumn(*request.fetch.entity, column, plan);
        plans.append(plan);
    }
    QList<Accumulator> groups;
    QHash<QString, qsizetype> groupByKey;
    const bool grouping = std::any_of(plans.cbegin(), plans.cend(), [](const ColumnPlan& plan) { return plan.function == Function::GroupBy; });
    if (!grouping)
        groups.append(newGroup(plans, QVariantList(plans.size())));
    for (const ManagedObject* object : *objects) {
        QVariantList values;
        QString key;
        bool reachesObjects = true;
        for (const ColumnPlan& plan : std::as_const(plans)) {
            values.append(valueAlong(object, plan));
            if (plan.function == Function::GroupBy) {
                reachesObjects = reachesObjects && !(plan.groupsByObject && predicates::isNil(values.last()));
                key += groupKeyPart(values.last()) + QLatin1Char('\x1f');
            }
        }
        if (!reachesObjects)
            continue;
        qsizetype index = 0;
        if (grouping) {
            const auto found = groupByKey.constFind(key);
            if (found == groupByKey.cend()) {
                index = groups.size();
                groupByKey.insert(key, index);
                groups.append(newGroup(plans, values));
            } else {
                index = *found;
            }
        }
        accumulate(groups[index], plans, values);
    }
    QList<QVariantList> rows;
    rows.reserve(groups.size());
    for (const Accumulator& group : std::as_const(groups))
        rows.append(finished(group, plans));
    return rows;
}

} // namespace store
