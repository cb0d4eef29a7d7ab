#include "Predicate.h"

#include "ManagedObject.h"

#include "platform/foundation/Description.h"
#include "platform/foundation/Exception.h"

#include <QDateTime>
#include <QSet>

namespace store {

KeyValueSource::~KeyValueSource() = default;

QVariant VariantMapSource::valueForKeyPath(const QString& keyPath) const
{
    QVariant current = m_values;
    for (const QString& key : keyPath.split(QLatin1Char('.'))) {
        if (current.metaType() != QMetaType::fromType<QVariantMap>())
            return {};
        current = current.toMap().value(key);
    }
    return current;
}

// ---------------------------------------------------------------------------------------------
// Expressions

Expression Expression::keyPath(const QString& path)
{
    Expression expression;
    expression.m_kind = Kind::KeyPath;
    expression.m_keyPath = path;
    return expression;
}

Expression Expression::self()
{
    Expression expression;
    expression.m_kind = Kind::Self;
    return expression;
}

Expression Expression::constant(const QVariant& value)
{
    Expression expression;
    expression.m_kind = Kind::Constant;
    expression.m_constant = predicates::isNil(value) ? QVariant() : value;
    return expression;
}

QVariant Expression::evaluate(const KeyValueSource& source) const
{
    switch (m_kind) {
    case Kind::KeyPath: return source.valueForKeyPath(m_keyPath);
    case Kind::Self: return source.selfValue();
    case Kind::Constant: return m_constant;
    }
    return {};
}

namespace {

QString quoted(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': result += QStringLiteral("\\\""); break;
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default: result += c;
        }
    }
    return result + QLatin1Char('"');
}

QString dateLiteral(const QDateTime& date)
{
    const qint64 msecs = date.toMSecsSinceEpoch() - predicates::referenceDateMsecsSinceEpoch;
    const qint64 magnitude = msecs < 0 ? -msecs : msecs;
    const QString seconds = QStringLiteral("%1%2.%3").arg(msecs < 0 ? QStringLiteral("-") : QString()).arg(magnitude / 1000).arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    return QStringLiteral("CAST(") + seconds + QStringLiteral("000, \"NSDate\")");
}

QString constantDescription(const QVariant& value)
{
    if (predicates::isNil(value))
        return QStringLiteral("nil");
    if (const auto identity = predicates::objectIdentity(value))
        return identity->description();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (predicates::isIntegral(value))
        return QString::number(value.toLongLong());
    if (predicates::isNumber(value))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return quoted(value.toString());
    case QMetaType::QDateTime:
        return dateLiteral(value.toDateTime());
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& element : value.toList())
            parts.append(constantDescription(element));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case QMetaType::QByteArray:
        return QLatin1Char('<') + QString::fromLatin1(value.toByteArray().toHex()) + QLatin1Char('>');
    default:
        break;
    }
    return foundation::describe(value);
}

} // namespace

QString Expression::description() const
{
    switch (m_kind) {
    case Kind::Self:
        return QStringLiteral("SELF");
    case Kind::Constant:
        return constantDescription(m_constant);
    case Kind::KeyPath: {
        QStringList components = m_keyPath.split(QLatin1Char('.'));
        for (QString& component : components) {
            if (predicates::isReservedWord(component.toUpper()))
                component.prepend(QLatin1Char('#'));
        }
        return components.join(QLatin1Char('.'));
    }
    }
    return {};
}


bool operator==(const Expression& a, const Expression& b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case Expression::Kind::Self: return true;
    case Expression::Kind::KeyPath: return a.m_keyPath == b.m_keyPath;
    case Expression::Kind::Constant: return predicates::valuesEqual(a.m_constant, b.m_constant);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Predicates

struct Predicate::Node {
    Kind kind = Kind::None;
    Expression left;
    Expression right;
    ComparisonOperator op = ComparisonOperator::EqualTo;
    ComparisonModifier modifier = ComparisonModifier::Direct;
    int options = 0;
    CompoundType compoundType = CompoundType::And;
    QList<Predicate> subpredicates;
    CustomTest test;
    QString customDescription;
    int depth = 1;
};

namespace {

// How deep the collections of a constant nest (a plain value is 0), counted without recursion;
// counting stops above the cap.
int constantDepth(const QVariant& value)
{
    int deepest = 0;
    QList<std::pair<QVariant, int>> pending{{value, 0}};
    while (!pending.isEmpty() && deepest <= Predicate::MaximumNestingDepth) {
        const auto [current, depth] = pending.takeLast();
        if (current.metaType().id() != QMetaType::QVariantList)
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const QVariant& element : current.toList())
            pending.append({element, depth + 1});
    }
    return deepest;
}

int checkedDepth(int depth)
{
    if (depth > Predicate::MaximumNestingDepth)
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"),
                                    QStringLiteral("the predicate nests deeper than %1 levels").arg(Predicate::MaximumNestingDepth));
    return depth;
}

} // namespace

Predicate Predicate::comparison(const Expression& left, const Expression& right, ComparisonOperator op, ComparisonModifier modifier, int options)
{
    auto node = std::make_shared<Node>();
    node->kind = Kind::Comparison;
    node->left = left;
    node->right = right;
    node->op = op;
    node->modifier = modifier;
    node->options = options;
    node->depth = checkedDepth(1 + std::max(constantDepth(left.constantValue()), constantDepth(right.constantValue())));
    return Predicate(std::move(node));
}

Predicate Predicate::compound(CompoundType type, const QList<Predicate>& subpredicates)
{
    auto node = std::make_shared<Node>();
    node->kind = Kind::Compound;
    node->compoundType = type;
    node->subpredicates = subpredicates;
    int deepest = 0;
    for (const Predicate& subpredicate : subpredicates)
        deepest = std::max(deepest, subpredicate.m_node ? subpredicate.m_node->depth : 0);
    node->depth = checkedDepth(1 + deepest);
    return Predicate(std::move(node));
}

Predicate Predicate::truePredicate()
{
    static const Predicate predicate = [] {
        auto node = std::make_shared<Node>();
        node->kind = Kind::True;
        return Predicate(std::move(node));
    }();
    return predicate;
}

Predicate Predicate::falsePredicate()
{
    static const Predicate predicate = [] {
        auto node = std::make_shared<Node>();
        node->kind = Kind::False;
        return Predicate(std::move(node));
    }();
    return predicate;
}

Predicate Predicate::custom(CustomTest test, const QString& description)
{
    auto node = std::make_shared<Node>();
    node->kind = Kind::Custom;
    node->test = std::move(test);
    node->customDescription = description;
    return Predicate(std::move(node));
}

QVariant Predicate::objectArgument(const ManagedObject* object)
{
    if (!object)
        return {};
    return QVariant::fromValue(const_cast<ManagedObject*>(object));
}

Predicate::Kind Predicate::kind() const
{
    return m_node ? m_node->kind : Kind::None;
}

namespace {
const Expression& emptyExpression()
{
    static const Expression expression;
    return expression;
}
} // namespace

const Expression& Predicate::leftExpression() const
{
    return m_node ? m_node->left : emptyExpression();
}

const Expression& Predicate::rightExpression() const
{
    return m_node ? m_node->right : emptyExpression();
}

ComparisonOperator Predicate::operatorType() const
{
    return m_node ? m_node->op : ComparisonOperator::EqualTo;
}

ComparisonModifier Predicate::comparisonModifier() const
{
    return m_node ? m_node->modifier : ComparisonModifier::Direct;
}

int Predicate::options() const
{
    return m_node ? m_node->options : 0;
}

CompoundType Predicate::compoundType() const
{
    return m_node ? m_node->compoundType : CompoundType::And;
}

const QList<Predicate>& Predicate::subpredicates() const
{
    static const QList<Predicate> none;
    return m_node ? m_node->subpredicates : none;
}

namespace {

QString operatorText(ComparisonOperator op)
{
    switch (op) {
    case ComparisonOperator::LessThan: return QStringLiteral("<");
    case ComparisonOperator::LessThanOrEqualTo: return QStringLiteral("<=");
    case ComparisonOperator::GreaterThan: return QStringLiteral(">");
    case ComparisonOperator::GreaterThanOrEqualTo: return QStringLiteral(">=");
    case ComparisonOperator::EqualTo: return QStringLiteral("==");
    case ComparisonOperator::NotEqualTo: return QStringLiteral("!=");
    case ComparisonOperator::Matches: return QStringLiteral("MATCHES");
    case ComparisonOperator::Like: return QStringLiteral("LIKE");
    case ComparisonOperator::BeginsWith: return QStringLiteral("BEGINSWITH");
    case ComparisonOperator::EndsWith: return QStringLiteral("ENDSWITH");
    case ComparisonOperator::In: return QStringLiteral("IN");
    case ComparisonOperator::Contains: return QStringLiteral("CONTAINS");
    case ComparisonOperator::Between: return QStringLiteral("BETWEEN");
    }
    return {};
}

QString optionsText(int options)
{
    QString flags;
    if (options & ComparisonOption::CaseInsensitive)
        flags += QLatin1Char('c');
    if (options & ComparisonOption::DiacriticInsensitive)
        flags += QLatin1Char('d');
    return flags.isEmpty() ? QString() : QLatin1Char('[') + flags + QLatin1Char(']');
}

QString nestedFormat(const Predicate& predicate)
{
    const QString text = predicate.predicateFormat();
    return predicate.kind() == Predicate::Kind::Compound ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

} // namespace

QString Predicate::predicateFormat() const
{
    switch (kind()) {
    case Kind::None: return {};
    case Kind::True: return QStringLiteral("TRUEPREDICATE");
    case Kind::False: return QStringLiteral("FALSEPREDICATE");
    case Kind::Custom: return m_node->customDescription;
    case Kind::Comparison: {
        QString prefix;
        if (m_node->modifier == ComparisonModifier::Any)
            prefix = QStringLiteral("ANY ");
        else if (m_node->modifier == ComparisonModifier::All)
            prefix = QStringLiteral("ALL ");
        return prefix + m_node->left.description() + QLatin1Char(' ') + operatorText(m_node->op) + optionsText(m_node->options)
            + QLatin1Char(' ') + m_node->right.description();
    }
    case Kind::Compound: {
        const QList<Predicate>& subs = m_node->subpredicates;
        if (m_node->compoundType == CompoundType::Not)
            return QStringLiteral("NOT ") + (subs.isEmpty() ? QStringLiteral("TRUEPREDICATE") : nestedFormat(subs.first()));
        if (subs.isEmpty())
            return m_node->compoundType == CompoundType::And ? QStringLiteral("TRUEPREDICATE") : QStringLiteral("FALSEPREDICATE");
        QStringList parts;
        for (const Predicate& sub : subs)
            parts.append(nestedFormat(sub));
        return parts.join(m_node->compoundType == CompoundType::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    }
    return {};
}

namespace {

bool isList(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QVariantList>();
}

bool isString(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

bool equalWithOptions(const QVariant& left, const QVariant& right, int options)
{
    if (options && isString(left) && isString(right))
        return predicates::stringOperatorMatches(ComparisonOperator::EqualTo, left.toString(), right.toString(), options);
    return predicates::valuesEqual(left, right);
}

bool compareDirect(ComparisonOperator op, const QVariant& left, const QVariant& right, int options)
{
    switch (op) {
    case ComparisonOperator::EqualTo:
        return equalWithOptions(left, right, options);
    case ComparisonOperator::NotEqualTo:
        return !equalWithOptions(left, right, options);
    case ComparisonOperator::LessThan:
    case ComparisonOperator::LessThanOrEqualTo:
    case ComparisonOperator::GreaterThan:
    case ComparisonOperator::GreaterThanOrEqualTo: {
        if (options && isString(left) && isString(right))
            return predicates::stringOperatorMatches(op, left.toString(), right.toString(), options);
        return predicates::orderSatisfies(op, predicates::compareValues(left, right));
    }
    case ComparisonOperator::Contains:
        if (isList(left)) {
            const QVariantList elements = left.toList();
            return std::any_of(elements.cbegin(), elements.cend(), [&](const QVariant& e) { return equalWithOptions(e, right, options); });
        }
        return isString(left) && isString(right) && predicates::stringOperatorMatches(op, left.toString(), right.toString(), options);
    case ComparisonOperator::BeginsWith:
    case ComparisonOperator::EndsWith:
    case ComparisonOperator::Like:
    case ComparisonOperator::Matches:
        return isString(left) && isString(right) && predicates::stringOperatorMatches(op, left.toString(), right.toString(), options);
    case ComparisonOperator::In:
        if (isList(right)) {
            const QVariantList elements = right.toList();
            return std::any_of(elements.cbegin(), elements.cend(), [&](const QVariant& e) { return equalWithOptions(left, e, options); });
        }
        return isString(left) && isString(right)
            && predicates::stringOperatorMatches(ComparisonOperator::Contains, right.toString(), left.toString(), options);
    case ComparisonOperator::Between: {
        const QVariantList bounds = right.toList();
        if (!isList(right) || bounds.size() != 2)
            return false;
        const auto low = predicates::compareValues(left, bounds.at(0));
        const auto high = predicates::compareValues(left, bounds.at(1));
        return low && high && *low >= 0 && *high <= 0;
    }
    }
    return false;
}

} // namespace

bool Predicate::evaluate(const KeyValueSource& source) const
{
    switch (kind()) {
    case Kind::None:
    case Kind::True:
        return true;
    case Kind::False:
        return false;
    case Kind::Custom:
        return m_node->test ? m_node->test(source) : false;
    case Kind::Compound: {
        const QList<Predicate>& subs = m_node->subpredicates;
        switch (m_node->compoundType) {
        case CompoundType::Not:
            return subs.isEmpty() ? false : !subs.first().evaluate(source);
        case CompoundType::And:
            return std::all_of(subs.cbegin(), subs.cend(), [&](const Predicate& p) { return p.evaluate(source); });
        case CompoundType::Or:
            return std::any_of(subs.cbegin(), subs.cend(), [&](const Predicate& p) { return p.evaluate(source); });
        }
        return false;
    }
    case Kind::Comparison: {
        const QVariant left = m_node->left.evaluate(source);
        const QVariant right = m_node->right.evaluate(source);
        if (m_node->modifier == ComparisonModifier::Direct)
            return compareDirect(m_node->op, left, right, m_node->options);
        if (!isList(left))
            return false;
        const QVariantList elements = left.toList();
        const auto matches = [&](const QVariant& e) { return compareDirect(m_node->op, e, right, m_node->options); };
        return m_node->modifier == ComparisonModifier::Any ? std::any_of(elements.cbegin(), elements.cend(), matches)
                                                            : std::all_of(elements.cbegin(), elements.cend(), matches);
    }
    }
    return false;
}

bool predicates::isReservedWord(const QString& upperCaseWord)
{
    static const QSet<QString> words{
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("CONTAINS"),
        QStringLiteral("BEGINSWITH"), QStringLiteral("ENDSWITH"), QStringLiteral("LIKE"), QStringLiteral("MATCHES"),
        QStringLiteral("BETWEEN"), QStringLiteral("ANY"), QStringLiteral("ALL"), QStringLiteral("SOME"), QStringLiteral("NONE"),
        QStringLiteral("NULL"), QStringLiteral("NIL"), QStringLiteral("SELF"), QStringLiteral("TRUE"), QStringLiteral("FALSE"),
        QStringLiteral("YES"), QStringLiteral("NO"), QStringLiteral("TRUEPREDICATE"), QStringLiteral("FALSEPREDICATE"),
        QStringLiteral("CAST")};
    return words.contains(upperCaseWord);
}

bool operator==(const Predicate& a, const Predicate& b)
{
    if (a.m_node == b.m_node)
        return true;
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Predicate::Kind::None:
    case Predicate::Kind::True:
    case Predicate::Kind::False:
        return true;
    case Predicate::Kind::Custom:
        return false;
    case Predicate::Kind::Comparison:
        return a.m_node->op == b.m_node->op && a.m_node->modifier == b.m_node->modifier && a.m_node->options == b.m_node->options
            && a.m_node->left == b.m_node->left && a.m_node->right == b.m_node->right;
    case Predicate::Kind::Compound:
        return a.m_node->compoundType == b.m_node->compoundType && a.m_node->subpredicates == b.m_node->subpredicates;
    }
    return false;
}

} // namespace store
