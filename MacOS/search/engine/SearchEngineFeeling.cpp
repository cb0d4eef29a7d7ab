// The key "Feeling": days whose feeling compares with a value.
#include "SearchEngine.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"

DayIDs SearchEngine::fetchInDiaryByFeeling(Diary* diary, const store::Predicate& predicate)
{
    if (predicate.rightExpression().kind() != store::Expression::Kind::Constant)
        throwError(QStringLiteral("fetchByFeeling: unsupported predicate: '%@'"), predicate.predicateFormat());
    const int value = predicate.rightExpression().constantValue().toInt();
    // The days of the diary, reached through the element's day rather than listed one by one.
    const QString format = QStringLiteral("day.diary == %@ AND value != nil AND value") + stringOrderOperatorType(predicate.operatorType()) + QStringLiteral("%d");
    try {
        return DayPaths::idsAlongPath(*diary->managedObjectContext(), FeelingElement::staticEntityClass(),
                                      store::Predicate::withFormat(format, diary, value), QStringLiteral("day"));
    } catch (const foundation::Exception& exception) {
        throwError(QStringLiteral("fetchByFeeling: fetch error: %@"), exception.description());
    }
}

SearchHighlight::List SearchEngine::highlightsForFeelingOfDay(Day* day, const store::Predicate& predicate)
{
    const int value = predicate.rightExpression().constantValue().toInt();
    const store::Predicate test =
        store::Predicate::withFormat(QStringLiteral("value") + stringOrderOperatorType(predicate.operatorType()) + QStringLiteral("%d"), value);
    SearchHighlight::List highlights;
    for (Element* element : day->elements()) {
        auto* feeling = dynamic_cast<FeelingElement*>(element);
        if (feeling && feeling->value() && test.evaluate(*feeling))
            highlights.append(SearchHighlight::make(feeling));
    }
    return highlights;
}
