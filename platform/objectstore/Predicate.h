#pragma once

#include "ObjectID.h"

#include "platform/foundation/StringFormat.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace store {

class ManagedObject;

// Whatever a predicate can be evaluated against: a managed object, a dictionary, ...
class KeyValueSource {
public:
    virtual ~KeyValueSource();
    // Nil (an invalid variant) for an unknown key. A to-many step yields a list.
    virtual QVariant valueForKeyPath(const QString& keyPath) const = 0;
    // The evaluated object itself.
    virtual QVariant selfValue() const = 0;
};

// A dictionary as a source: keys are looked up along dotted paths through nested maps.
class VariantMapSource : public KeyValueSource {
public:
    explicit VariantMapSource(QVariantMap values) : m_values(std::move(values)) {}
    QVariant valueForKeyPath(const QString& keyPath) const override;
    QVariant selfValue() const override { return m_values; }

private:
    QVariantMap m_values;
};

class Expression {
public:
    enum class Kind { KeyPath, Self, Constant };

    static Expression keyPath(const QString& path);
    static Expression self();
    // A list constant stands for a collection; an invalid variant for nil.
    static Expression constant(const QVariant& value);

    Kind kind() const { return m_kind; }
    const QString& keyPath() const { return m_keyPath; }
    const QVariant& constantValue() const { return m_constant; }

    QVariant evaluate(const KeyValueSource& source) const;
    // The text of the predicate syntax that parses back into this expression.
    QString description() const;

    friend bool operator==(const Expression& a, const Expression& b);

private:
    Kind m_kind = Kind::Constant;
    QString m_keyPath;
    QVariant m_constant;
};

// The platform's numbering; it reaches log lines.
enum class ComparisonOperator {
    LessThan = 0,
    LessThanOrEqualTo = 1,
    GreaterThan = 2,
    GreaterThanOrEqualTo = 3,
    EqualTo = 4,
    NotEqualTo = 5,
    Matches = 6,
    Like = 7,
    BeginsWith = 8,
    EndsWith = 9,
    In = 10,
    Contains = 99,
    Between = 100,
};
enum class ComparisonModifier { Direct = 0, All = 1, Any = 2 };
namespace ComparisonOption {
enum : int { CaseInsensitive = 1, DiacriticInsensitive = 2 };
}
enum class CompoundType { Not = 0, And = 1, Or = 2 };

// A predicate tree with value semantics. A default-constructed predicate is "no predicate".
class Predicate {
public:
    enum class Kind { None, Comparison, Compound, True, False, Custom };
    using CustomTest = std::function<bool(const KeyValueSource&)>;

    // Predicates and the collections in their constants nest at most this deep: deeper ones
    // are refused when they are made or parsed, so evaluating, printing and translating them
    // never runs out of stack.
    static constexpr int MaximumNestingDepth = 256;

    Predicate() = default;

    // These raise a foundation::Exception named "NSInvalidArgumentException" for a predicate
    // that would nest deeper than MaximumNestingDepth.
    static Predicate comparison(const Expression& left, const Expression& right, ComparisonOperator op,
                                ComparisonModifier modifier = ComparisonModifier::Direct, int options = 0);
    static Predicate compound(CompoundType type, const QList<Predicate>& subpredicates);
    static Predicate conjunction(const QList<Predicate>& subpredicates) { return compound(CompoundType::And, subpredicates); }
    static Predicate disjunction(const QList<Predicate>& subpredicates) { return compound(CompoundType::Or, subpredicates); }
    static Predicate negation(const Predicate& predicate) { return compound(CompoundType::Not, {predicate}); }
    static Predicate truePredicate();
    static Predicate falsePredicate();
    // A test written in code; evaluated in memory only, never stored.
    static Predicate custom(CustomTest test, const QString& description);

    // Parses the predicate syntax, replacing %@ %d %i %ld %f %K by the arguments in order (only
    // outside quoted strings). Blank text yields "no predicate"; malformed text raises a
    // foundation::Exception named "NSInvalidArgumentException" whose reason says where.
    static Predicate parse(const QString& format, const QVariantList& arguments = {});
    // The same without raising: nothing, with the reason, for malformed text.
    static std::optional<Predicate> tryParse(const QString& format, const QVariantList& arguments = {}, QString* errorText = nullptr);

    template <class... Args>
    static Predicate withFormat(const QString& format, const Args&... arguments)
    {
        return parse(format, QVariantList{argument(arguments)...});
    }

    // How a C++ value travels into a predicate format: managed objects as themselves, lists of
    // them as collections, everything else as foundation::format would carry it.
    template <class T>
    static QVariant argument(const T& value)
    {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
            return {};
        } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<ManagedObject, std::remove_cv_t<std::remove_pointer_t<V>>>) {
            return objectArgument(value);
        } else if constexpr (requires {
                                 value.begin();
                                 value.end();
                                 requires std::is_pointer_v<typename V::value_type>;
                             }) {
            QVariantList list;
            for (const auto* object : value)
                list.append(objectArgument(object));
            return list;
        } else if constexpr (std::is_same_v<V, ObjectID>) {
            return QVariant::fromValue(value);
        } else if constexpr (std::is_convertible_v<V, QVariant> && !std::is_pointer_v<V>) {
            return QVariant(value);
        } else {
            return foundation::formatArgument(value);
        }
    }
    // A managed object as a predicate value (nil for none).
    static QVariant objectArgument(const ManagedObject* object);

    bool isNull() const { return !m_node; }
    Kind kind() const;

    // Comparison
    const Expression& leftExpression() const;
    const Expression& rightExpression() const;
    ComparisonOperator operatorType() const;
    ComparisonModifier comparisonModifier() const;
    int options() const;

    // Compound
    CompoundType compoundType() const;
    const QList<Predicate>& subpredicates() const;

    // The description: deterministic and parsed back into an equal predicate (custom
    // predicates print their description and do not parse back).
    QString predicateFormat() const;

    // "No predicate" evaluates true.
    bool evaluate(const KeyValueSource& source) const;

    friend bool operator==(const Predicate& a, const Predicate& b);
    friend bool operator!=(const Predicate& a, const Predicate& b) { return !(a == b); }

private:
    struct Node;
    explicit Predicate(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node;
};

namespace predicates {

// Equality of two values as predicates see it: numbers numerically (flags are 0 and 1),
// strings exactly, dates to the millisecond, objects by identity, nil only to nil.
bool valuesEqual(const QVariant& a, const QVariant& b);
// Order of two values of one kind; nothing when they cannot be ordered (nil, mixed kinds).
std::optional<int> compareValues(const QVariant& a, const QVariant& b);
// Whether an order (from compareValues) meets one of the four ordering operators.
bool orderSatisfies(ComparisonOperator op, std::optional<int> order);
// The string operators, shared by the evaluator and by SQL, so that both agree.
bool stringOperatorMatches(ComparisonOperator op, const QString& left, const QString& right, int options);
// Case and diacritic folding as [c] and [d] ask for.
QString fold(const QString& text, int options);
// The words of the syntax; a key path component that is one of them is written with "#".
bool isReservedWord(const QString& upperCaseWord);
// Seconds since 2001-01-01T00:00:00Z, the epoch of dates in predicate texts.
inline constexpr qint64 referenceDateMsecsSinceEpoch = 978307200000LL;
// Numbers of any width, flags included.
bool isNumber(const QVariant& value);
// Integers and flags.
bool isIntegral(const QVariant& value);
// True for an invalid variant and for the null object.
bool isNil(const QVariant& value);
// A managed object or an identifier as the identifier; nothing for other values.
std::optional<ObjectID> objectIdentity(const QVariant& value);

} // namespace predicates

} // namespace store
