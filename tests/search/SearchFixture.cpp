#include "SearchFixture.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/TextElement.h"
#include "Core/model/TopicElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <algorithm>

namespace searchtest {

SearchFixture::SearchFixture()
{
    startEngine();
}

SearchFixture::~SearchFixture()
{
    stopEngine();
}

void SearchFixture::startEngine(SearchEngine::WorkerHook hook)
{
    m_engine = std::make_unique<SearchEngine>();
    m_engine->setWorkerHook(std::move(hook));
    m_engine->initWithPath(storeDirectory(), &context());
}

void SearchFixture::stopEngine()
{
    if (m_engine)
        m_engine->dispose();
    m_engine.reset();
}

void SearchFixture::restartEngine()
{
    stopEngine();
    startEngine();
}

void SearchFixture::reopenWithEngine()
{
    stopEngine();
    m_diary.reopen();
    startEngine();
}

Day* SearchFixture::day(int dayOfMonth)
{
    return m_diary.diary()->dayWithDate(diarytest::utc(2024, 3, dayOfMonth));
}

TextElement* SearchFixture::addText(int dayOfMonth, const QString& text)
{
    TextElement* element = day(dayOfMonth)->textElement();
    element->setText(appkit::AttributedText(text));
    return element;
}

MailElementItem* SearchFixture::addMail(int dayOfMonth, const QString& subject, const QString& from, const QString& body)
{
    MailElementItem* mail = MailElementItem::insertWithInternalID(&context(), QStringLiteral("<%1@example.org>").arg(subject.size()));
    mail->setSubject(subject);
    mail->setFrom(from);
    mail->setTo(QStringLiteral("me@example.org"));
    mail->setElement(day(dayOfMonth)->mailElement());
    auto* file = MailFile::insert(&context());
    file->setDiary(m_diary.diary());
    const QByteArray message = "Subject: " + subject.toUtf8() + "\nContent-Type: text/plain; charset=utf-8\n\n" + body.toUtf8() + "\n";
    file->copyData(QByteArray::number(message.size()) + "\n" + message);
    file->setItem(mail);
    return mail;
}

WebsitesElementItem* SearchFixture::addWebsite(int dayOfMonth, const QString& domainName, const QString& title, const QString& url)
{
    auto* domain = WebsitesDomain::insert(&context());
    domain->setName(domainName);
    domain->setDiary(m_diary.diary());
    auto* page = WebsitesElementItem::insert(&context());
    page->setDomain(domain);
    page->setTitle(title);
    page->setUrl(url);
    page->setElement(day(dayOfMonth)->websitesElement());
    return page;
}

NewsElementItem* SearchFixture::addNews(int dayOfMonth, const QString& title)
{
    auto* news = NewsElementItem::insert(&context());
    news->setTitle(title);
    news->setElement(day(dayOfMonth)->newsElement());
    return news;
}

ChatElementItem* SearchFixture::addChat(int dayOfMonth, const QString& partner, const QString& partnerID)
{
    auto* chat = ChatElementItem::insert(&context());
    chat->setPartner(partner);
    chat->setPartnerID(partnerID);
    chat->setElement(day(dayOfMonth)->chatElement());
    return chat;
}

CalendarElementEvent* SearchFixture::addEvent(int dayOfMonth, const QString& title)
{
    auto* event = CalendarElementEvent::insert(&context());
    event->setTitle(title);
    event->setElement(day(dayOfMonth)->calendarElement());
    return event;
}

store::ManagedObject* SearchFixture::addTopic(int dayOfMonth, const QString& name)
{
    return day(dayOfMonth)->topicElement()->addRecordNamed(name);
}

store::ManagedObject* SearchFixture::addPlace(int dayOfMonth, const QString& name)
{
    return day(dayOfMonth)->placesElement()->addRecordNamed(name);
}

store::ManagedObject* SearchFixture::addPerson(int dayOfMonth, const QString& name)
{
    return day(dayOfMonth)->personsElement()->addRecordNamed(name);
}

store::ManagedObject* SearchFixture::addApplication(int dayOfMonth, const QString& name)
{
    Application* application = Application::applicationWithBundleID(m_diary.diary(), QStringLiteral("org.example.") + name, name);
    return day(dayOfMonth)->applicationsUsageElement()->itemForApplication(application);
}

void SearchFixture::setFeeling(int dayOfMonth, std::optional<qint64> value)
{
    day(dayOfMonth)->feelingElement()->setValue(value);
}

PredicateSearch* SearchFixture::addSearch(const QString& predicate)
{
    auto* search = PredicateSearch::insert(&context());
    search->setDiary(m_diary.diary());
    search->setTitle(QStringLiteral("search"));
    search->setPredicate(predicate);
    return search;
}

QList<int> SearchFixture::daysFound(const QString& predicate)
{
    return daysOfMonth(context(), m_engine->fetchInDiary(m_diary.diary(), store::Predicate::parse(predicate)));
}

QList<int> daysOfMonth(store::Context& context, const DayIDs& days)
{
    QList<Day*> found;
    for (const store::ObjectID& id : days)
        found.append(static_cast<Day*>(context.existingObjectWithID(id)));
    return daysOfMonth(found);
}

QList<int> daysOfMonth(const QList<Day*>& days)
{
    QList<int> result;
    for (const Day* day : days)
        result.append(day->date().date().day());
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace searchtest
