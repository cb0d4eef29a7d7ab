#pragma once

#include "MacOS/search/engine/SearchEngine.h"
#include "tests/model/DiaryFixture.h"

#include <QString>

#include <memory>

class CalendarElementEvent;
class ChatElementItem;
class Day;
class MailElementItem;
class NewsElementItem;
class PredicateSearch;
class TextElement;
class WebsitesElementItem;

namespace searchtest {

// A diary with a search engine on its store directory, and the diary content the searches look
// at, made as the collectors and the page make it.
class SearchFixture {
public:
    SearchFixture();
    ~SearchFixture();

    diarytest::DiaryFixture& diary() { return m_diary; }
    store::Context& context() { return m_diary.context(); }
    SearchEngine& engine() { return *m_engine; }
    const QString& storeDirectory() { return m_diary.storeDirectory(); }

    // Ends the engine, and starts a new one on the same store as the next program would.
    void restartEngine();
    // The same after the store was closed and opened again.
    void reopenWithEngine();
    void stopEngine();
    // The hook is in place before the worker starts.
    void startEngine(SearchEngine::WorkerHook hook = {});
    bool save() { return m_diary.save(); }

    // The day of March 2024.
    Day* day(int dayOfMonth);
    TextElement* addText(int dayOfMonth, const QString& text);
    MailElementItem* addMail(int dayOfMonth, const QString& subject, const QString& from, const QString& body);
    WebsitesElementItem* addWebsite(int dayOfMonth, const QString& domain, const QString& title, const QString& url);
    NewsElementItem* addNews(int dayOfMonth, const QString& title);
    ChatElementItem* addChat(int dayOfMonth, const QString& partner, const QString& partnerID);
    CalendarElementEvent* addEvent(int dayOfMonth, const QString& title);
    store::ManagedObject* addTopic(int dayOfMonth, const QString& name);
    store::ManagedObject* addPlace(int dayOfMonth, const QString& name);
    store::ManagedObject* addPerson(int dayOfMonth, const QString& name);
    store::ManagedObject* addApplication(int dayOfMonth, const QString& name);
    void setFeeling(int dayOfMonth, std::optional<qint64> value);

    PredicateSearch* addSearch(const QString& predicate);

    // The days of March 2024 the predicate finds over the whole diary, evaluated here.
    QList<int> daysFound(const QString& predicate);

private:
    diarytest::DiaryFixture m_diary;
    std::unique_ptr<SearchEngine> m_engine;
};

// The days of March 2024 among the days, in order.
QList<int> daysOfMonth(const QList<Day*>& days);
QList<int> daysOfMonth(store::Context& context, const DayIDs& days);

} // namespace searchtest
