// The key "Date": days before, on or after a date.
#include "SearchEngine.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"

namespace {

const QString unsupportedMessage = QStringLiteral("unsupported predicate to fetch by date: '%@'");

} // namespace

QSet<Day*> SearchEngine::fetchInDiaryByDate(Diary* diary, const store::Predicate& predicate)
{
    if (predicate.rightExpression().kind() != store::Expression::Kind::Constant)
        throwError(unsupportedMessage, predicate.predicateFormat());
    const QDateTime date = DateAdditions::dateWithZeroTime(predicate.rightExpression().constantValue().toDateTime());
    // The operator comes from a fixed table; the diary and the date are bound values.
    const QString format = QStringLiteral("diary=%@ AND date") + stringOrderOperatorType(predicate.operatorType()) + QStringLiteral("%@");
    QList<store::ManagedObject*> days;
    try {
        days = ContextAdditions::fetchObjects(*diary->managedObjectContext(), Day::staticEntityClass(),
                                              store::Predicate::withFormat(format, diary, date));
    } catch (const foundation::Exception& exception) {
        throwError(QStringLiteral("fetch error: %@"), exception.description());
    }
    QSet<Day*> result;
    for (store::ManagedObject* day : std::as_const(days))
        result.insert(static_cast<Day*>(day));
    return result;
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
