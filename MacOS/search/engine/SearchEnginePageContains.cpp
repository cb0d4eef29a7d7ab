// The key "Page": a text anywhere on the page, the union of every contains evaluator.
#include "SearchEngine.h"

DayIDs SearchEngine::fetchInDiaryByPageContains(Diary* diary, const store::Predicate& predicate)
{
    if (predicate.rightExpression().kind() != store::Expression::Kind::Constant)
        throwError(QStringLiteral("fetchByPageContains: unsupported predicate: '%@'"), predicate.predicateFormat());
    DayIDs days;
    for (const auto evaluator : {&SearchEngine::fetchInDiaryByTextContains, &SearchEngine::fetchInDiaryByTopicContains,
                                 &SearchEngine::fetchInDiaryByContactsContains, &SearchEngine::fetchInDiaryByEmailsContains,
                                 &SearchEngine::fetchInDiaryByWebsitesContains, &SearchEngine::fetchInDiaryByNewsContains,
                                 &SearchEngine::fetchInDiaryByChatsContains, &SearchEngine::fetchInDiaryByApplicationsContains,
                                 &SearchEngine::fetchInDiaryByPlacesContains, &SearchEngine::fetchCalendarEventsInDiary})
        days.unite((this->*evaluator)(diary, predicate));
    return days;
}

SearchHighlight::List SearchEngine::highlightsForPageOfDay(Day* day, const QString& text)
{
    SearchHighlight::List highlights;
    for (const auto evaluator : {&SearchEngine::highlightsForTextOfDay, &SearchEngine::highlightsForMailsOfDay,
                                 &SearchEngine::highlightsForWebsitesOfDay, &SearchEngine::highlightsForNewsOfDay,
                                 &SearchEngine::highlightsForTopicsOfDay, &SearchEngine::highlightsForContactsOfDay,
                                 &SearchEngine::highlightsForChatsOfDay, &SearchEngine::highlightsForApplicationsOfDay,
                                 &SearchEngine::highlightsForPlacesOfDay, &SearchEngine::highlightsForCalendarEventsOfDay})
        highlights.append((this->*evaluator)(day, text));
    return highlights;
}
