// The walk of a search's predicate, over a whole diary (worker) and over one day (main thread).
#include "SearchEngine.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"

namespace {

using WholeDiaryEvaluator = SearchEngine::WholeDiaryEvaluator;
using DayTextEvaluator = SearchHighlight::List (SearchEngine::*)(Day*, const QString&);

// The keys whose comparisons look for a text, with their two evaluators.
struct ContainsKey {
    const char* keyPath;
    WholeDiaryEvaluator wholeDiary;
    DayTextEvaluator day;
};

const std::array<ContainsKey, 10>& containsKeys()
{
    static const std::array<ContainsKey, 10> keys{{
        {"Page", &SearchEngine::fetchInDiaryByPageContains, &SearchEngine::highlightsForPageOfDay},
        {"Text", &SearchEngine::fetchInDiaryByTextContains, &SearchEngine::highlightsForTextOfDay},
        {"Topics", &SearchEngine::fetchInDiaryByTopicContains, &SearchEngine::highlightsForTopicsOfDay},
        {"Emails", &SearchEngine::fetchInDiaryByEmailsContains, &SearchEngine::highlightsForMailsOfDay},
        {"Contacts", &SearchEngine::fetchInDiaryByContactsContains, &SearchEngine::highlightsForContactsOfDay},
        {"Websites", &SearchEngine::fetchInDiaryByWebsitesContains, &SearchEngine::highlightsForWebsitesOfDay},
        {"News", &SearchEngine::fetchInDiaryByNewsContains, &SearchEngine::highlightsForNewsOfDay},
        {"Chats", &SearchEngine::fetchInDiaryByChatsContains, &SearchEngine::highlightsForChatsOfDay},
        {"Applications", &SearchEngine::fetchInDiaryByApplicationsContains, &SearchEngine::highlightsForApplicationsOfDay},
        {"Places", &SearchEngine::fetchInDiaryByPlacesContains, &SearchEngine::highlightsForPlacesOfDay},
    }};
    return keys;
}

const ContainsKey* containsKey(const store::Predicate& comparison)
{
    if (comparison.operatorType() != store::ComparisonOperator::Contains)
        return nullptr;
    const QString& keyPath = comparison.leftExpression().keyPath();
    for (const ContainsKey& key : containsKeys()) {
        if (keyPath == QLatin1String(key.keyPath))
            return &key;
    }
    return nullptr;
}

const QString dateKey = QStringLiteral("Date");
const QString feelingKey = QStringLiteral("Feeling");

} // namespace

DayIDs SearchEngine::fetchInDiary(Diary* diary, const store::Predicate& predicate)
{
    switch (predicate.kind()) {
    case store::Predicate::Kind::Compound:
        return fetchInDiaryCompoundPredicate(diary, predicate);
    case store::Predicate::Kind::Comparison:
        return fetchInDiaryComparisonPredicate(diary, predicate);
    case store::Predicate::Kind::False:
        return {};
    default:
        throwError(QStringLiteral("predicate '%@' not implemented"), predicate.predicateFormat());
    }
}

DayIDs SearchEngine::fetchInDiaryCompoundPredicate(Diary* diary, const store::Predicate& predicate)
{
    const store::CompoundType type = predicate.compoundType();
    if (type != store::CompoundType::And && type != store::CompoundType::Or)
        throwError(QStringLiteral("compoundPredicateType '%d' not implemented"), int(type));
    QList<DayIDs> sets;
    for (const store::Predicate& subpredicate : predicate.subpredicates())
        sets.append(fetchInDiary(diary, subpredicate));
    DayIDs result;
    for (const DayIDs& set : std::as_const(sets))
        result.unite(set);
    if (type == store::CompoundType::And) {
        for (const DayIDs& set : std::as_const(sets))
            result.intersect(set);
    }
    return result;
}

DayIDs SearchEngine::fetchInDiaryComparisonPredicate(Diary* diary, const store::Predicate& predicate)
{
    if (predicate.leftExpression().kind() == store::Expression::Kind::KeyPath) {
        const QString& keyPath = predicate.leftExpression().keyPath();
        if (keyPath == dateKey)
            return reusedOrFetched(keyPath, &SearchEngine::fetchInDiaryByDate, diary, predicate);
        if (keyPath == feelingKey)
            return reusedOrFetched(keyPath, &SearchEngine::fetchInDiaryByFeeling, diary, predicate);
        if (const ContainsKey* key = containsKey(predicate)) {
            // A page's parts are kept one by one.
            if (key->wholeDiary == &SearchEngine::fetchInDiaryByPageContains)
                return fetchInDiaryByPageContains(diary, predicate);
            return reusedOrFetched(keyPath, key->wholeDiary, diary, predicate);
        }
    }
    error(QStringLiteral("fetching comparison predicate '%@' not implemented"), predicate.predicateFormat());
    return {};
}

DayIDs SearchEngine::reusedOrFetched(const QString& keyPath, WholeDiaryEvaluator evaluator, Diary* diary, const store::Predicate& predicate)
{
    if (!m_passContext.load() || diary->managedObjectContext() != m_passContext.load() || !ComparisonResults::dependencies(keyPath))
        return (this->*evaluator)(diary, predicate);
    // The key tells a part of a page from the same comparison of its own.
    const QString comparison = keyPath + QLatin1Char('\n') + predicate.predicateFormat();
    if (std::optional<DayIDs> kept = m_comparisonResults.find(comparison, keyPath))
        return *kept;
    const quint64 stamp = m_comparisonResults.stamp();
    const DayIDs days = (this->*evaluator)(diary, predicate);
    m_comparisonResults.keep(comparison, keyPath, days, stamp);
    ++m_evaluatedComparisons;
    return days;
}

std::optional<SearchHighlight::List> SearchEngine::highlightsForDay(Day* day, const store::Predicate& predicate)
{
    switch (predicate.kind()) {
    case store::Predicate::Kind::Compound:
        return highlightsForDayUsingCompoundPredicate(day, predicate);
    case store::Predicate::Kind::Comparison:
        return highlightsForDayUsingComparisonPredicate(day, predicate);
    case store::Predicate::Kind::False:
        return SearchHighlight::List();
    default:
        throwError(QStringLiteral("predicate '%@' not implemented"), predicate.predicateFormat());
    }
}

std::optional<SearchHighlight::List> SearchEngine::highlightsForDayUsingCompoundPredicate(Day* day, const store::Predicate& predicate)
{
    const store::CompoundType type = predicate.compoundType();
    if (type != store::CompoundType::And && type != store::CompoundType::Or)
        throwError(QStringLiteral("unknown compund predicate type"));
    SearchHighlight::List highlights;
    for (const store::Predicate& subpredicate : predicate.subpredicates()) {
        const std::optional<SearchHighlight::List> found = highlightsForDay(day, subpredicate);
        if (!found) {
            if (type == store::CompoundType::And)
                return std::nullopt;
            continue;
        }
        highlights.append(*found);
    }
    return highlights;
}

std::optional<SearchHighlight::List> SearchEngine::highlightsForDayUsingComparisonPredicate(Day* day, const store::Predicate& predicate)
{
    if (predicate.leftExpression().kind() == store::Expression::Kind::KeyPath) {
        const QString& keyPath = predicate.leftExpression().keyPath();
        if (keyPath == dateKey)
            return highlightsOfDayByDate(day, predicate);
        if (keyPath == feelingKey)
            return highlightsForFeelingOfDay(day, predicate);
        const store::Expression& right = predicate.rightExpression();
        if (const ContainsKey* key = containsKey(predicate);
            key && right.kind() == store::Expression::Kind::Constant && right.constantValue().metaType().id() == QMetaType::QString)
            return (this->*key->day)(day, right.constantValue().toString());
    }
    error(QStringLiteral("highlighting comparison predicate '%@' not implemented"), predicate.predicateFormat());
    return SearchHighlight::List();
}

QString SearchEngine::stringOrderOperatorType(store::ComparisonOperator type) const
{
    switch (type) {
    case store::ComparisonOperator::LessThan: return QStringLiteral("<");
    case store::ComparisonOperator::LessThanOrEqualTo: return QStringLiteral("<=");
    case store::ComparisonOperator::GreaterThan: return QStringLiteral(">");
    case store::ComparisonOperator::GreaterThanOrEqualTo: return QStringLiteral(">=");
    case store::ComparisonOperator::EqualTo: return QStringLiteral("==");
    case store::ComparisonOperator::NotEqualTo: return QStringLiteral("!=");
    default: throwError(QStringLiteral("unsupported order operator '%d'"), int(type));
    }
}
