#pragma once

#include "FetchRequest.h"
#include "Model.h"
#include "Predicate.h"

#include <QHash>
#include <QString>
#include <QVariantList>

namespace store {

// Turns predicates and sort orders on one entity into SQL over its table (alias "t0"), joining
// the tables that to-one key paths reach. Values are always bound, never written into the text.
// What SQL cannot say exactly as the in-memory evaluator does is reported as untranslatable,
// and the caller evaluates it in memory instead.
class SqlTranslator {
public:
    enum class Status { Translated, Untranslatable, Invalid };
    struct Result {
        Status status = Status::Translated;
        QString sql;
        QVariantList bindings;
        QString error; // for Invalid
    };

    explicit SqlTranslator(const Entity& entity);

    Result translate(const Predicate& predicate);
    // ORDER BY terms (without the keyword), ending with the primary key.
    Result translateSort(const QList<SortDescriptor>& sortDescriptors);

    // The row of the object that a key path of to-one relationships leads to (an empty path:
    // the object itself): its key and entity number columns, and the entity the path ends at.
    // Rows that lead nowhere on the way are joined away.
    struct ObjectColumns {
        QString key;
        QString entityNumber;
        const Entity* destination = nullptr;
    };
    Result translateObjectPath(const QString& keyPath, ObjectColumns& columns);
    // The joins that the translations so far need.
    QString joins() const;
    // A comparison that every row must satisfy picks rows by an indexed column of the entity's
    // own table: a far better start than the column that tells the kinds of a shared table apart.
    bool picksRowsByIndex() const { return m_picksRowsByIndex; }

private:
    struct Column {
        enum class Kind { Attribute, ToOne, Self };
        Kind kind = Kind::Attribute;
        QString sql;
        QString tableColumn; // the column's own name, for one of the entity's own table
        const Attribute* attribute = nullptr;
        const Entity* target = nullptr; // the entity a to-one or self points at
        QStringList joins;              // the key path prefixes joined on the way
    };
    struct Join {
        QString alias;
        QString sql; // "<table> <alias> ON ..."
        bool inner = false;
    };

    // `required`: the comparison is a conjunct of the whole predicate (not below OR or NOT).
    Result translateNode(const Predicate& predicate, int negationDepth, bool required);
    Result translateComparison(const Predicate& predicate, int negationDepth, bool required);
    Result resolve(const QString& keyPath, Column& column);
    QString joinAlias(const QString& prefix, const QString& fromAlias, const Relationship& relationship);
    Result objectComparison(const Column& column, ComparisonOperator op, const QVariant& value);
    Result attributeComparison(const Column& column, ComparisonOperator op, int options, const QVariant& value, int negationDepth);
    // An equality of an indexed attribute of the entity itself with a value: a natural key.
    bool comparesIndexedAttribute(const Predicate& predicate) const;

    const Entity& m_entity;
    // Set while the conjuncts of a conjunction that compares a natural key are translated:
    // their to-one equalities keep SQLite from their index, whose parent may own thousands of
    // rows, so that it looks the rows up by the key.
    bool m_lookUpByNaturalKey = false;
    QList<Join> m_joins;
    QHash<QString, qsizetype> m_joinByPrefix;
    bool m_picksRowsByIndex = false;
};

} // namespace store
