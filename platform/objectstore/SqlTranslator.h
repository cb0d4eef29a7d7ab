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
    // The LEFT JOINs that the translations so far need.
    QString joins() const { return m_joins.join(QLatin1Char(' ')); }

private:
    struct Column {
        enum class Kind { Attribute, ToOne, Self };
        Kind kind = Kind::Attribute;
        QString sql;
        const Attribute* attribute = nullptr;
        const Entity* target = nullptr; // the entity a to-one or self points at
    };

    Result translateNode(const Predicate& predicate, int negationDepth);
    Result translateComparison(const Predicate& predicate, int negationDepth);
    Result resolve(const QString& keyPath, Column& column);
    QString joinAlias(const QString& prefix, const QString& fromAlias, const Relationship& relationship);
    Result objectComparison(const Column& column, ComparisonOperator op, const QVariant& value);
    Result attributeComparison(const Column& column, ComparisonOperator op, int options, const QVariant& value, int negationDepth);

    const Entity& m_entity;
    QStringList m_joins;
    QHash<QString, QString> m_aliases;
};

} // namespace store
