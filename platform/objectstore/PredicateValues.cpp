#include "FetchRequest.h"
#include "ManagedObject.h"
#include "Predicate.h"

#include <QDateTime>
#include <QRegularExpression>

namespace store::predicates {

bool isIntegral(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& value)
{
    const int id = value.metaType().id();
    return isIntegral(value) || id == QMetaType::Double || id == QMetaType::Float;
}

bool isNil(const QVariant& value)
{
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

std::optional<ObjectID> objectIdentity(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<ManagedObject*>()) {
        const ManagedObject* object = value.value<ManagedObject*>();
        return object ? std::optional<ObjectID>(object->objectID()) : std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<ObjectID>())
        return value.value<ObjectID>();
    return std::nullopt;
}

namespace {

template <class T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::optional<int> compareNumbers(const QVariant& a, const QVariant& b)
{
    if (isIntegral(a) && isIntegral(b))
        return threeWay(a.toLongLong(), b.toLongLong());
    const double x = a.toDouble();
    const double y = b.toDouble();
    if (std::isnan(x) || std::isnan(y))
        return std::nullopt;
    return threeWay(x, y);
}

} // namespace

bool valuesEqual(const QVariant& a, const QVariant& b)
{
    const bool aNil = isNil(a);
    const bool bNil = isNil(b);
    if (aNil || bNil)
        return aNil && bNil;
    const auto aIdentity = objectIdentity(a);
    const auto bIdentity = objectIdentity(b);
    if (aIdentity || bIdentity)
        return aIdentity && bIdentity && *aIdentity == *bIdentity;
    if (isNumber(a) && isNumber(b)) {
        const auto order = compareNumbers(a, b);
        return order && *order == 0;
    }
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QString: return a.toString() == b.toString();
    case QMetaType::QDateTime: return a.toDateTime().toMSecsSinceEpoch() == b.toDateTime().toMSecsSinceEpoch();
    case QMetaType::QByteArray: return a.toByteArray() == b.toByteArray();
    case QMetaType::QVariantList: {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!valuesEqual(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

std::optional<int> compareValues(const QVariant& a, const QVariant& b)
{
    if (isNil(a) || isNil(b))
        return std::nullopt;
    if (isNumber(a) && isNumber(b))
        return compareNumbers(a, b);
    if (a.metaType() != b.metaType())
        return std::nullopt;
    switch (a.metaType().id()) {
    case QMetaType::QString:
        // Byte order of UTF-8, as SQLite compares texts.
        return threeWay(a.toString().toUtf8(), b.toString().toUtf8());
    case QMetaType::QDateTime:
        return threeWay(a.toDateTime().toMSecsSinceEpoch(), b.toDateTime().toMSecsSinceEpoch());
    case QMetaType::QByteArray:
        return threeWay(a.toByteArray(), b.toByteArray());
    default:
        return std::nullopt;
    }
}

QString fold(const QString& text, int options)
{
    QString result = text;
    if (options & ComparisonOption::DiacriticInsensitive) {
        const QString decomposed = result.normalized(QString::NormalizationForm_KD);
        result.clear();
        result.reserve(decomposed.size());
        for (const QChar c : decomposed) {
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining && c.category() != QChar::Mark_Enclosing)
                result += c;
        }
    }
    if (options & ComparisonOption::CaseInsensitive)
        result = result.toCaseFolded();
    return result;
}

namespace {

QRegularExpression likePattern(const QString& pattern, int options)
{
    QString expression;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size())
            expression += QRegularExpression::escape(QString(pattern.at(++i)));
        else if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    QRegularExpression::PatternOptions flags = QRegularExpression::DotMatchesEverythingOption;
    if (options & ComparisonOption::CaseInsensitive)
        flags |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(expression), flags);
}

} // namespace

bool stringOperatorMatches(ComparisonOperator op, const QString& left, const QString& right, int options)
{
    const QString a = fold(left, options);
    const QString b = fold(right, options);
    switch (op) {
    case ComparisonOperator::Contains: return !b.isEmpty() && a.contains(b);
    case ComparisonOperator::BeginsWith: return !b.isEmpty() && a.startsWith(b);
    case ComparisonOperator::EndsWith: return !b.isEmpty() && a.endsWith(b);
    case ComparisonOperator::EqualTo: return a == b;
    case ComparisonOperator::NotEqualTo: return a != b;
    case ComparisonOperator::Like: return likePattern(b, 0).match(a).hasMatch();
    case ComparisonOperator::Matches: {
        const QRegularExpression expression(QRegularExpression::anchoredPattern(b));
        return expression.isValid() && expression.match(a).hasMatch();
    }
    default:
        return orderSatisfies(op, compareValues(a, b));
    }
}

bool orderSatisfies(ComparisonOperator op, std::optional<int> order)
{
    if (!order)
        return false;
    switch (op) {
    case ComparisonOperator::LessThan: return *order < 0;
    case ComparisonOperator::LessThanOrEqualTo: return *order <= 0;
    case ComparisonOperator::GreaterThan: return *order > 0;
    case ComparisonOperator::GreaterThanOrEqualTo: return *order >= 0;
    default: return false;
    }
}

} // namespace store::predicates

namespace store {

int compareBySortDescriptors(const KeyValueSource& a, const KeyValueSource& b, const QList<SortDescriptor>& sortDescriptors)
{
    for (const SortDescriptor& descriptor : sortDescriptors) {
        const QVariant left = a.valueForKeyPath(descriptor.keyPath);
        const QVariant right = b.valueForKeyPath(descriptor.keyPath);
        int order = 0;
        const bool leftNil = predicates::isNil(left);
        const bool rightNil = predicates::isNil(right);
        if (leftNil || rightNil)
            order = leftNil == rightNil ? 0 : (leftNil ? -1 : 1);
        else
            order = predicates::compareValues(left, right).value_or(0);
        if (order != 0)
            return descriptor.ascending ? order : -order;
    }
    return 0;
}

} // namespace store
