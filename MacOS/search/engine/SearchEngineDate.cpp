// The key "Date": days before, on or after a date.
#include "SearchEngine.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"

namespace {

const QString unsupportedMessage = QStringLiteral("unsupported predicate to fetch by date: '%@'");

} // namespace

DayIDs SearchEngine::fetchInDiaryByDate(Diary* diary, const store::Predicate& predicate)
{
    if (predicate.rightExpression().kind() != store::Expression::Kind::Constant)
        throwError(unsupportedMessage, predicate.predicateFormat());
    const QDateTime date = DateAdditions::dateWithZeroTime(predicate.rightExpression().constantValue().toDateTime());
    // The operator comes from a fixed table; the diary and the date are bound values.
    const QString format = QStringLiteral("diary=%@ AND date") + stringOrderOperatorType(predicate.operatorType()) + QStringLiteral("%@");
    try {
        return DayPaths::idsAlongPath(*diary->managedObjectContext(), Day::staticEntityClass(), store::Predicate::withFormat(format, diary, date));
    } catch (const foundation::Exception& exception) {
        throwError(QStringLiteral("fetch error: %@"), exception.description());
    }
}

std::optional<SearchHighlight::List> SearchEngine::highlightsOfDayByDate(Day* day, const store::Predicate& predicate)
{
    if (predicate.rightExpression().kind() != store::Expression::Kind::Constant)
        throwError(unsupportedMessage, predicate.predicateFormat());
    const QDateTime date = DateAdditions::dateWithZeroTime(predicate.rightExpression().constantValue().toDateTime());
    const QString format = QStringLiteral("date") + stringOrderOperatorType(predicate.operatorType()) + QStringLiteral("%@");
    if (!store::Predicate::withFormat(format, date).evaluate(*day))
        return std::nullopt;
    return SearchHighlight::List();
}
