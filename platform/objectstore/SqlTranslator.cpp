#include "SqlTranslator.h"

#include "Sqlite.h"

#include <QScopeGuard>

#include <algorithm>

namespace store {
namespace {

using Status = SqlTranslator::Status;
using Result = SqlTranslator::Result;

enum class Category { Nil, Number, String, Date, Data, Object, List, Other };

Category categoryOf(const QVariant& value)
{
    if (predicates::isNil(value))
        return Category::Nil;
    if (predicates::objectIdentity(value))
        return Category::Object;
    if (predicates::isNumber(value))
        return Category::Number;
    switch (value.metaType().id()) {
    case QMetaType::QString: return Category::String;
    case QMetaType::QDateTime: return Category::Date;
    case QMetaType::QByteArray: return Category::Data;
    case QMetaType::QVariantList: return Category::List;
    default: return Category::Other;
    }
}

Category categoryOf(AttributeType type)
{
    switch (type) {
    case AttributeType::String: return Category::String;
    case AttributeType::Date: return Category::Date;
    case AttributeType::Binary: return Category::Data;
    default: return Category::Number;
    }
}

Result translated(const QString& sql, const QVariantList& bindings = {})
{
    return Result{Status::Translated, sql, bindings, {}};
}

Result untranslatable()
{
    return Result{Status::Untranslatable, {}, {}, {}};
}

Result invalid(const QString& reason)
{
    return Result{Status::Invalid, {}, {}, reason};
}

QString sqlOperator(ComparisonOperator op)
{
    switch (op) {
    case ComparisonOperator::LessThan: return QStringLiteral("<");
    case ComparisonOperator::LessThanOrEqualTo: return QStringLiteral("<=");
    case ComparisonOperator::GreaterThan: return QStringLiteral(">");
    default: return QStringLiteral(">=");
    }
}

// The operator that keeps the meaning when the two sides swap places.
std::optional<ComparisonOperator> mirrored(ComparisonOperator op)
{
    switch (op) {
    case ComparisonOperator::LessThan: return ComparisonOperator::GreaterThan;
    case ComparisonOperator::LessThanOrEqualTo: return ComparisonOperator::GreaterThanOrEqualTo;
    case ComparisonOperator::GreaterThan: return ComparisonOperator::LessThan;
    case ComparisonOperator::GreaterThanOrEqualTo: return ComparisonOperator::LessThanOrEqualTo;
    case ComparisonOperator::EqualTo:
    case ComparisonOperator::NotEqualTo: return op;
    default: return std::nullopt;
    }
}

QString stringOperatorCall(ComparisonOperator op, int options, const QString& left, const QString& right)
{
    return QStringLiteral("lv_strop(%1, %2, %3, %4)").arg(int(op)).arg(options).arg(left, right);
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// Lists longer than this go into the statement as one JSON array: a statement with thousands
// of values takes longer to prepare than to run.
constexpr qsizetype longList = 64;

QString inJsonArray(const QString& column)
{
    return column + QStringLiteral(" IN (SELECT value FROM json_each(?))");
}

QString jsonArray(const QStringList& integers)
{
    return QLatin1Char('[') + integers.join(QLatin1Char(',')) + QLatin1Char(']');
}

bool isIntegerType(AttributeType type)
{
    return type == AttributeType::Integer16 || type == AttributeType::Integer32 || type == AttributeType::Integer64 || type == AttributeType::Boolean;
}

// True when the comparison is false for a NULL column, whatever the constant.
bool rejectsNull(ComparisonOperator op, const QVariant& value)
{
    switch (op) {
    case ComparisonOperator::EqualTo:
        return !predicates::isNil(value);
    case ComparisonOperator::NotEqualTo:
        return false;
    case ComparisonOperator::In: {
        if (categoryOf(value) != Category::List)
            return true;
        const QVariantList elements = value.toList();
        return std::none_of(elements.cbegin(), elements.cend(), [](const QVariant& e) { return predicates::isNil(e); });
    }
    default:
        return true;
    }
}

} // namespace

SqlTranslator::SqlTranslator(const Entity& entity)
    : m_entity(entity)
{
}

QString SqlTranslator::joins() const
{
    QStringList clauses;
    for (const Join& join : m_joins)
        clauses.append((join.inner ? QStringLiteral("JOIN ") : QStringLiteral("LEFT JOIN ")) + join.sql);
    return clauses.join(QLatin1Char(' '));
}

Result SqlTranslator::translate(const Predicate& predicate)
{
    return translateNode(predicate, 0, true);
}

Result SqlTranslator::translateNode(const Predicate& predicate, int negationDepth, bool required)
{
    switch (predicate.kind()) {
    case Predicate::Kind::None:
    case Predicate::Kind::True:
        return translated(QStringLiteral("1"));
    case Predicate::Kind::False:
        return translated(QStringLiteral("0"));
    case Predicate::Kind::Custom:
        return untranslatable();
    case Predicate::Kind::Comparison:
        return translateComparison(predicate, negationDepth, required);
    case Predicate::Kind::Compound:
        break;
    }
    const QList<Predicate>& subs = predicate.subpredicates();
    if (predicate.compoundType() == CompoundType::Not) {
        if (subs.isEmpty())
            return translated(QStringLiteral("0"));
        Result inner = translateNode(subs.first(), negationDepth + 1, false);
        if (inner.status == Status::Translated)
            inner.sql = QStringLiteral("NOT (%1)").arg(inner.sql);
        return inner;
    }
    const bool conjunction = predicate.compoundType() == CompoundType::And;
    if (subs.isEmpty())
        return translated(conjunction ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList parts;
    QVariantList bindings;
    bool complete = true;
    const bool byNaturalKey = m_lookUpByNaturalKey;
    m_lookUpByNaturalKey = conjunction && negationDepth == 0
        && std::any_of(subs.cbegin(), subs.cend(), [this](const Predicate& sub) { return comparesIndexedAttribute(sub); });
    const auto restore = qScopeGuard([this, byNaturalKey] { m_lookUpByNaturalKey = byNaturalKey; });
    for (const Predicate& sub : subs) {
        const Result part = translateNode(sub, negationDepth, required && conjunction);
        if (part.status == Status::Invalid)
            return part;
        if (part.status == Status::Untranslatable) {
            complete = false;
            continue;
        }
        parts.append(QLatin1Char('(') + part.sql + QLatin1Char(')'));
        bindings += part.bindings;
    }
    if (!complete)
        return untranslatable();
    return translated(parts.join(conjunction ? QStringLiteral(" AND ") : QStringLiteral(" OR ")), bindings);
}

bool SqlTranslator::comparesIndexedAttribute(const Predicate& predicate) const
{
    if (predicate.kind() != Predicate::Kind::Comparison || predicate.comparisonModifier() != ComparisonModifier::Direct
        || predicate.operatorType() != ComparisonOperator::EqualTo || predicate.options() != 0)
        return false;
    const Expression& left = predicate.leftExpression();
    const Expression& right = predicate.rightExpression();
    const Expression* keyPath = left.kind() == Expression::Kind::KeyPath ? &left : (right.kind() == Expression::Kind::KeyPath ? &right : nullptr);
    const Expression* constant = keyPath == &left ? &right : &left;
    if (!keyPath || constant->kind() != Expression::Kind::Constant || predicates::isNil(constant->constantValue()))
        return false;
    const Attribute* attribute = m_entity.attribute(keyPath->keyPath());
    return attribute && attribute->indexed && categoryOf(attribute->type) == categoryOf(constant->constantValue());
}

Result SqlTranslator::translateComparison(const Predicate& predicate, int negationDepth, bool required)
{
    if (predicate.comparisonModifier() != ComparisonModifier::Direct)
        return untranslatable();
    Expression left = predicate.leftExpression();
    Expression right = predicate.rightExpression();
    ComparisonOperator op = predicate.operatorType();
    if (left.kind() == Expression::Kind::Constant && right.kind() == Expression::Kind::Constant)
        return translated(predicate.evaluate(VariantMapSource({})) ? QStringLiteral("1") : QStringLiteral("0"));
    if (left.kind() == Expression::Kind::Constant) {
        const auto swapped = mirrored(op);
        if (!swapped)
            return untranslatable();
        std::swap(left, right);
        op = *swapped;
    }
    if (right.kind() != Expression::Kind::Constant)
        return untranslatable();

    Column column;
    if (left.kind() == Expression::Kind::Self) {
        column.kind = Column::Kind::Self;
        column.sql = QStringLiteral("t0.Z_PK");
        column.target = &m_entity;
    } else {
        const Result resolved = resolve(left.keyPath(), column);
        if (resolved.status != Status::Translated)
            return resolved;
    }
    // A conjunct that no row with a NULL there can satisfy lets the joins drop such rows early,
    // which lets SQLite start from the joined tables' indexes.
    if (required && rejectsNull(op, right.constantValue())) {
        for (const QString& prefix : std::as_const(column.joins))
            m_joins[m_joinByPrefix.value(prefix)].inner = true;
        const bool keyed = column.kind == Column::Kind::Self || m_entity.table().indexedColumns.contains(column.tableColumn);
        if (negationDepth == 0 && column.joins.isEmpty() && keyed && (op == ComparisonOperator::EqualTo || op == ComparisonOperator::In))
            m_picksRowsByIndex = true;
    }
    if (column.kind == Column::Kind::Attribute)
        return attributeComparison(column, op, predicate.options(), right.constantValue(), negationDepth);
    Result result = objectComparison(column, op, right.constantValue());
    if (result.status == Status::Translated && negationDepth > 0 && op == ComparisonOperator::In)
        result.sql = QStringLiteral("IFNULL((%1), 0)").arg(result.sql);
    return result;
}

QString SqlTranslator::joinAlias(const QString& prefix, const QString& fromAlias, const Relationship& relationship)
{
    const auto existing = m_joinByPrefix.constFind(prefix);
    if (existing != m_joinByPrefix.cend())
        return m_joins.at(*existing).alias;
    const QString alias = QStringLiteral("j%1").arg(m_joins.size() + 1);
    m_joinByPrefix.insert(prefix, m_joins.size());
    m_joins.append(Join{alias,
                        QStringLiteral("%1 %2 ON %2.Z_PK = %3.%4")
                            .arg(sqlite::quotedIdentifier(relationship.destination->table().name), alias, fromAlias,
                                 sqlite::quotedIdentifier(relationship.column)),
                        false});
    return alias;
}

Result SqlTranslator::resolve(const QString& keyPath, Column& column)
{
    QStringList components = keyPath.split(QLatin1Char('.'));
    if (components.size() > 1 && components.first().compare(QLatin1String("self"), Qt::CaseInsensitive) == 0)
        components.removeFirst();
    const Entity* entity = &m_entity;
    QString alias = QStringLiteral("t0");
    QString prefix;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components.at(i);
        const bool last = i == components.size() - 1;
        if (const Attribute* attribute = entity->attribute(component)) {
            if (!last)
                break;
            column.kind = Column::Kind::Attribute;
            column.sql = alias + QLatin1Char('.') + sqlite::quotedIdentifier(attribute->column);
            column.tableColumn = attribute->column;
            column.attribute = attribute;
            return translated({});
        }
        const Relationship* relationship = entity->relationship(component);
        if (!relationship)
            break;
        if (relationship->toMany)
            return untranslatable();
        if (last) {
            column.kind = Column::Kind::ToOne;
            column.sql = alias + QLatin1Char('.') + sqlite::quotedIdentifier(relationship->column);
            column.tableColumn = relationship->column;
            column.target = relationship->destination;
            return translated({});
        }
        prefix += component + QLatin1Char('.');
        alias = joinAlias(prefix, alias, *relationship);
        column.joins.append(prefix);
        entity = relationship->destination;
    }
    return invalid(QStringLiteral("keypath %1 not found in entity %2").arg(keyPath, m_entity.name()));
}

Result SqlTranslator::objectComparison(const Column& column, ComparisonOperator op, const QVariant& value)
{
    const bool isToOne = column.kind == Column::Kind::ToOne;
    const auto keyFor = [&](const QVariant& element) -> std::optional<qint64> {
        const auto identity = predicates::objectIdentity(element);
        // An unsaved object, or one of another table, matches no saved row.
        if (!identity || identity->isTemporary() || identity->entity()->rootEntity() != column.target->rootEntity())
            return std::nullopt;
        return identity->primaryKey();
    };
    if (op == ComparisonOperator::EqualTo || op == ComparisonOperator::NotEqualTo) {
        const bool equal = op == ComparisonOperator::EqualTo;
        const Category category = categoryOf(value);
        if (category == Category::Nil) {
            if (!isToOne)
                return translated(equal ? QStringLiteral("0") : QStringLiteral("1"));
            return translated(column.sql + (equal ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL")));
        }
        if (category != Category::Object)
            return untranslatable();
        const std::optional<qint64> key = keyFor(value);
        if (!key)
            return translated(equal ? QStringLiteral("0") : QStringLiteral("1"));
        // "+" leaves the value as it is and the column's index unused.
        const QString operand = equal && isToOne && m_lookUpByNaturalKey && column.joins.isEmpty() ? QLatin1Char('+') + column.sql : column.sql;
        return translated(operand + (equal ? QStringLiteral(" IS ?") : QStringLiteral(" IS NOT ?")), {*key});
    }
    if (op != ComparisonOperator::In || categoryOf(value) != Category::List)
        return untranslatable();
    QStringList keys;
    bool matchesNil = false;
    for (const QVariant& element : value.toList()) {
        const Category category = categoryOf(element);
        if (category == Category::Nil) {
            matchesNil = true;
            continue;
        }
        if (category != Category::Object)
            return untranslatable();
        if (const std::optional<qint64> key = keyFor(element))
            keys.append(QString::number(*key));
    }
    QStringList alternatives;
    QVariantList bindings;
    // Keys are integers the layer made, written as numbers so that long lists need no parameters.
    if (keys.size() > longList) {
        alternatives.append(inJsonArray(column.sql));
        bindings.append(jsonArray(keys));
    } else if (!keys.isEmpty()) {
        alternatives.append(QStringLiteral("%1 IN (%2)").arg(column.sql, keys.join(QLatin1Char(','))));
    }
    if (matchesNil && isToOne)
        alternatives.append(column.sql + QStringLiteral(" IS NULL"));
    if (alternatives.isEmpty())
        return translated(QStringLiteral("0"));
    return translated(alternatives.size() == 1 ? alternatives.first() : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                      bindings);
}

Result SqlTranslator::attributeComparison(const Column& column, ComparisonOperator op, int options, const QVariant& value, int negationDepth)
{
    const Category attributeCategory = categoryOf(column.attribute->type);
    const Category valueCategory = categoryOf(value);
    const bool folding = options != 0 && attributeCategory == Category::String;
    const auto nullSafe = [negationDepth](const QString& sql) {
        // NULL behaves as false in WHERE, but not below NOT: there it must be false explicitly.
        return negationDepth > 0 ? QStringLiteral("IFNULL((%1), 0)").arg(sql) : sql;
    };

    switch (op) {
    case ComparisonOperator::EqualTo:
    case ComparisonOperator::NotEqualTo: {
        const bool equal = op == ComparisonOperator::EqualTo;
        if (valueCategory == Category::Nil)
            return translated(column.sql + (equal ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL")));
        if (valueCategory != attributeCategory)
            return untranslatable();
        if (folding) {
            const QString call = stringOperatorCall(ComparisonOperator::EqualTo, options, column.sql, QStringLiteral("?"));
            return translated(equal ? call : QStringLiteral("NOT ") + call, {value});
        }
        return translated(column.sql + (equal ? QStringLiteral(" IS ?") : QStringLiteral(" IS NOT ?")), {value});
    }
    case ComparisonOperator::LessThan:
    case ComparisonOperator::LessThanOrEqualTo:
    case ComparisonOperator::GreaterThan:
    case ComparisonOperator::GreaterThanOrEqualTo:
        if (valueCategory == Category::Nil)
            return translated(QStringLiteral("0"));
        if (valueCategory != attributeCategory)
            return untranslatable();
        if (folding)
            return translated(stringOperatorCall(op, options, column.sql, QStringLiteral("?")), {value});
        return translated(nullSafe(column.sql + QLatin1Char(' ') + sqlOperator(op) + QStringLiteral(" ?")), {value});
    case ComparisonOperator::Contains:
    case ComparisonOperator::BeginsWith:
    case ComparisonOperator::EndsWith:
    case ComparisonOperator::Like:
    case ComparisonOperator::Matches:
        if (attributeCategory != Category::String || valueCategory != Category::String)
            return translated(QStringLiteral("0"));
        return translated(stringOperatorCall(op, options, column.sql, QStringLiteral("?")), {value});
    case ComparisonOperator::In: {
        if (valueCategory == Category::String && attributeCategory == Category::String)
            return translated(stringOperatorCall(ComparisonOperator::Contains, options, QStringLiteral("?"), column.sql), {value});
        if (valueCategory == Category::Nil)
            return translated(QStringLiteral("0"));
        if (valueCategory != Category::List || folding)
            return untranslatable();
        QVariantList values;
        bool matchesNil = false;
        for (const QVariant& element : value.toList()) {
            const Category category = categoryOf(element);
            if (category == Category::Nil)
                matchesNil = true;
            else if (category != attributeCategory)
                return untranslatable();
            else
                values.append(element);
        }
        QStringList alternatives;
        const bool integers = isIntegerType(column.attribute->type)
                              && std::all_of(values.cbegin(), values.cend(), [](const QVariant& value) { return predicates::isIntegral(value); });
        if (integers && values.size() > longList) {
            QStringList numbers;
            for (const QVariant& value : std::as_const(values))
                numbers.append(QString::number(value.toLongLong()));
            values = {jsonArray(numbers)};
            alternatives.append(nullSafe(inJsonArray(column.sql)));
        } else if (!values.isEmpty()) {
            alternatives.append(nullSafe(QStringLiteral("%1 IN (%2)").arg(column.sql, placeholders(values.size()))));
        }
        if (matchesNil)
            alternatives.append(column.sql + QStringLiteral(" IS NULL"));
        if (alternatives.isEmpty())
            return translated(QStringLiteral("0"));
        return translated(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
    }
    case ComparisonOperator::Between: {
        const QVariantList bounds = value.toList();
        if (valueCategory != Category::List || bounds.size() != 2 || categoryOf(bounds.at(0)) != attributeCategory
            || categoryOf(bounds.at(1)) != attributeCategory || folding)
            return untranslatable();
        return translated(nullSafe(QStringLiteral("%1 >= ? AND %1 <= ?").arg(column.sql)), bounds);
    }
    }
    return untranslatable();
}

Result SqlTranslator::translateObjectPath(const QString& keyPath, ObjectColumns& columns)
{
    columns = {QStringLiteral("t0.Z_PK"), QStringLiteral("t0.Z_ENT"), &m_entity};
    if (keyPath.isEmpty())
        return translated({});
    const QStringList components = keyPath.split(QLatin1Char('.'));
    QString alias = QStringLiteral("t0");
    QString prefix;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const Relationship* relationship = columns.destination->relationship(components.at(i));
        if (!relationship || relationship->toMany)
            return invalid(QStringLiteral("keypath %1 is no path of to-one relationships of entity %2").arg(keyPath, m_entity.name()));
        const Entity* destination = relationship->destination;
        // The last step needs no join when its column alone names the object.
        if (i == components.size() - 1 && destination->subentities().isEmpty()) {
            columns.key = alias + QLatin1Char('.') + sqlite::quotedIdentifier(relationship->column);
            columns.entityNumber = QString::number(destination->number());
            columns.destination = destination;
            return translated({});
        }
        prefix += components.at(i) + QLatin1Char('.');
        alias = joinAlias(prefix, alias, *relationship);
        m_joins[m_joinByPrefix.value(prefix)].inner = true;
        columns.key = alias + QStringLiteral(".Z_PK");
        columns.entityNumber = alias + QStringLiteral(".Z_ENT");
        columns.destination = destination;
    }
    return translated({});
}

Result SqlTranslator::translateSort(const QList<SortDescriptor>& sortDescriptors)
{
    QStringList terms;
    for (const SortDescriptor& descriptor : sortDescriptors) {
        Column column;
        const Result resolved = resolve(descriptor.keyPath, column);
        if (resolved.status != Status::Translated)
            return resolved;
        if (column.kind != Column::Kind::Attribute)
            return untranslatable();
        terms.append(column.sql + (descriptor.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    }
    terms.append(QStringLiteral("t0.Z_PK ASC"));
    return translated(terms.join(QStringLiteral(", ")));
}

} // namespace store
