// The key "Page": a text anywhere on the page, the union of every contains evaluator.
#include "SearchEngine.h"

#include <array>

DayIDs SearchEngine::fetchInDiaryByPageContains(Diary* diary, const store::Predicate& predicate)
{
    if (predicate.rightExpression().kind() != store::Expression::Kind::Constant)
        throwError(QStringLiteral("fetchByPageContains: unsupported predicate: '%@'"), predicate.predicateFormat());
    static const std::array<std::pair<const char*, WholeDiaryEvaluator>, 10> parts{{
        {"Text", &SearchEngine::fetchInDiaryByTextContains},
        {"Topics", &SearchEngine::fetchInDiaryByTopicContains},
        {"Contacts", &SearchEngine::fetchInDiaryByContactsContains},
        {"Emails", &SearchEngine::fetchInDiaryByEmailsContains},
        {"Websites", &SearchEngine::fetchInDiaryByWebsitesContains},
        {"News", &SearchEngine::fetchInDiaryByNewsContains},
        {"Chats", &SearchEngine::fetchInDiaryByChatsContains},
        {"Applications", &SearchEngine::fetchInDiaryByApplicationsContains},
        {"Places", &SearchEngine::fetchInDiaryByPlacesContains},
        {"Calendar", &SearchEngine::fetchCalendarEventsInDiary},
    }};
    DayIDs days;
    for (const auto& [keyPath, evaluator] : parts)
        days.unite(reusedOrFetched(QLatin1String(keyPath), evaluator, diary, predicate));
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
