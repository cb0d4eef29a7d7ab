#include "DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ItemTimes.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

#include <algorithm>
#include <functional>

using diarytest::ChangeCounter;
using diarytest::DiaryFixture;

namespace {

QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2014, 5, day), QTime(hour, minute, second), Qt::UTC);
}

// Sets a value the way the collectors do, through the item's own setter.
void setThroughTypedSetter(store::ManagedObject* item, const QString& key, const QVariant& value)
{
    using Setter = std::function<void(store::ManagedObject*, const QVariant&)>;
    static const QHash<QString, Setter> setters{
        {QStringLiteral("CalendarElementEvent.title"), [](auto* o, const QVariant& v) { static_cast<CalendarElementEvent*>(o)->setTitle(v.toString()); }},
        {QStringLiteral("CalendarElementEvent.calendar"), [](auto* o, const QVariant& v) { static_cast<CalendarElementEvent*>(o)->setCalendar(v.toString()); }},
        {QStringLiteral("CalendarElementEvent.beginDate"), [](auto* o, const QVariant& v) { static_cast<CalendarElementEvent*>(o)->setBeginDate(v.toDateTime()); }},
        {QStringLiteral("CalendarElementEvent.endDate"), [](auto* o, const QVariant& v) { static_cast<CalendarElementEvent*>(o)->setEndDate(v.toDateTime()); }},
        {QStringLiteral("ChatElementItem.partner"), [](auto* o, const QVariant& v) { static_cast<ChatElementItem*>(o)->setPartner(v.toString()); }},
        {QStringLiteral("ChatElementItem.partnerID"), [](auto* o, const QVariant& v) { static_cast<ChatElementItem*>(o)->setPartnerID(v.toString()); }},
        {QStringLiteral("ChatElementItem.ID"), [](auto* o, const QVariant& v) { static_cast<ChatElementItem*>(o)->setID(v.toString()); }},
        {QStringLiteral("ChatElementItem.startedDate"), [](auto* o, const QVariant& v) { static_cast<ChatElementItem*>(o)->setStartedDate(v.toDateTime()); }},
        {QStringLiteral("ChatElementItem.updatedDate"), [](auto* o, const QVariant& v) { static_cast<ChatElementItem*>(o)->setUpdatedDate(v.toDateTime()); }},
        {QStringLiteral("MailElementItem.date"), [](auto* o, const QVariant& v) { static_cast<MailElementItem*>(o)->setDate(v.toDateTime()); }},
        {QStringLiteral("NewsElementItem.title"), [](auto* o, const QVariant& v) { static_cast<NewsElementItem*>(o)->setTitle(v.toString()); }},
        {QStringLiteral("NewsElementItem.url"), [](auto* o, const QVariant& v) { static_cast<NewsElementItem*>(o)->setUrl(v.toString()); }},
        {QStringLiteral("WebsitesElementItem.url"), [](auto* o, const QVariant& v) { static_cast<WebsitesElementItem*>(o)->setUrl(v.toString()); }},
        {QStringLiteral("WebsitesElementItem.title"), [](auto* o, const QVariant& v) { static_cast<WebsitesElementItem*>(o)->setTitle(v.toString()); }},
        {QStringLiteral("WebsitesElementItem.content"), [](auto* o, const QVariant& v) { static_cast<WebsitesElementItem*>(o)->setContent(v.toByteArray()); }},
        {QStringLiteral("WebsitesElementItem.lastUsedDate"), [](auto* o, const QVariant& v) { static_cast<WebsitesElementItem*>(o)->setLastUsedDate(v.toDateTime()); }},
    };
    const Setter setter = setters.value(item->entity().name() + QLatin1Char('.') + key);
    QVERIFY2(setter, qPrintable(key));
    setter(item, value);
}

} // namespace

class ItemElementsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }
    Day* day(int number = 3) { return diary()->dayWithDate(at(number, 0, 0)); }

    ItemsElement* elementOfKind(const QString& kind) { return static_cast<ItemsElement*>(day()->elementOfClass(*store::EntityClassRegistry::shared().classNamed(kind))); }

    // A new item of the element's kind, linked from the item's side.
    store::ManagedObject* addItem(ItemsElement* element, const QString& itemEntity)
    {
        store::ManagedObject* item = context().insertNewObject(itemEntity);
        item->setToOne(QStringLiteral("element"), element);
        return item;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void init() { m_fixture = std::make_unique<DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void eachKindIsEmptyWithoutItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("itemEntity");
        QTest::addColumn<QString>("relationship");
        QTest::newRow("mail") << "MailElement" << "MailElementItem" << "items";
        QTest::newRow("chat") << "ChatElement" << "ChatElementItem" << "items";
        QTest::newRow("calendar") << "CalendarElement" << "CalendarElementEvent" << "events";
        QTest::newRow("news") << "NewsElement" << "NewsElementItem" << "items";
        QTest::newRow("websites") << "WebsitesElement" << "WebsitesElementItem" << "items";
    }

    void eachKindIsEmptyWithoutItems()
    {
        QFETCH(QString, kind);
        QFETCH(QString, itemEntity);
        QFETCH(QString, relationship);
        ItemsElement* element = elementOfKind(kind);
        QCOMPARE(element->itemsKey(), relationship);
        QVERIFY(element->isEmpty());
        ChangeCounter announcements(element, Element::isEmptyKey);
        addItem(element, itemEntity);
        addItem(element, itemEntity);
        QVERIFY(!element->isEmpty());
        QCOMPARE(element->toMany(relationship).size(), 2);
        QVERIFY(m_fixture->save());

        element->deleteContents();
        // The element stays; its emptiness follows once the deletions are processed.
        context().processPendingChanges();
        QVERIFY(element->isEmpty());
        QCOMPARE(announcements.count(), 2);
        QVERIFY(m_fixture->save());
        QVERIFY(!element->isDeleted());
        QCOMPARE(ContextAdditions::fetchObjects(context(), *store::EntityClassRegistry::shared().classNamed(itemEntity), {}).size(), 0);
    }

    void anElementKnowsItsItemsAreThereWithoutReadingThem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("itemEntity");
        QTest::addColumn<int>("items");
        QTest::newRow("mail, one item") << "MailElement" << "MailElementItem" << 1;
        QTest::newRow("websites, many items") << "WebsitesElement" << "WebsitesElementItem" << 30;
        QTest::newRow("calendar, none") << "CalendarElement" << "CalendarElementEvent" << 0;
    }

    void anElementKnowsItsItemsAreThereWithoutReadingThem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, itemEntity);
        QFETCH(int, items);
        ItemsElement* element = elementOfKind(kind);
        for (int i = 0; i < items; ++i)
            addItem(element, itemEntity);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        element = elementOfKind(kind);
        QCOMPARE(element->isEmpty(), items == 0);
        const auto held = context().registeredObjects();
        QVERIFY(std::none_of(held.cbegin(), held.cend(), [&itemEntity](const store::ManagedObject* object) { return object->entity().name() == itemEntity; }));
        QCOMPARE(element->itemObjects().size(), items);
    }

    void itemsTheUserDeletedStillCount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("itemEntity");
        QTest::addColumn<QString>("flag");
        QTest::newRow("mail") << "MailElement" << "MailElementItem" << "deletedByUser";
        QTest::newRow("news") << "NewsElement" << "NewsElementItem" << "userDeleted";
        QTest::newRow("calendar") << "CalendarElement" << "CalendarElementEvent" << "wasDeleted";
    }

    void itemsTheUserDeletedStillCount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, itemEntity);
        QFETCH(QString, flag);
        ItemsElement* element = elementOfKind(kind);
        store::ManagedObject* item = addItem(element, itemEntity);
        // New items read NO, saved or not.
        QCOMPARE(item->value(flag), QVariant(false));
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        element = elementOfKind(kind);
        item = element->itemObjects().value(0);
        QVERIFY(item);
        QCOMPARE(item->value(flag), QVariant(false));
        item->setValue(flag, true);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        element = elementOfKind(kind);
        QVERIFY(!element->isEmpty());
        QCOMPARE(element->itemObjects().value(0)->value(flag), QVariant(true));
        // Lists filter on the flag; the item is still there for the collector to find.
        QCOMPARE(ContextAdditions::fetchObjects(context(), *store::EntityClassRegistry::shared().classNamed(itemEntity),
                                                store::Predicate::parse(flag + QStringLiteral("==NO")))
                     .size(),
                 0);
    }

    void itemsAreFoundByTheirIdentifiersInOneBatch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("itemEntity");
        QTest::addColumn<QString>("identifierKey");
        QTest::addColumn<QString>("format");
        QTest::newRow("mail") << "MailElement" << "MailElementItem" << "internalID" << "element=%@ AND internalID=%@";
        QTest::newRow("chat") << "ChatElement" << "ChatElementItem" << "ID" << "element=%@ AND ID=%@";
        QTest::newRow("calendar") << "CalendarElement" << "CalendarElementEvent" << "id" << "element=%@ AND id=%@";
        QTest::newRow("news") << "NewsElement" << "NewsElementItem" << "internalId" << "element=%@ AND internalId=%@";
        QTest::newRow("websites") << "WebsitesElement" << "WebsitesElementItem" << "url" << "element=%@ AND url=%@";
    }

    void itemsAreFoundByTheirIdentifiersInOneBatch()
    {
        QFETCH(QString, kind);
        QFETCH(QString, itemEntity);
        QFETCH(QString, identifierKey);
        QFETCH(QString, format);
        const store::EntityClass& itemClass = *store::EntityClassRegistry::shared().classNamed(itemEntity);
        const auto find = [&](const QString& identifier) {
            ItemsElement* element = elementOfKind(kind);
            return ContextAdditions::fetchObject(context(), itemClass,
                                                 store::Predicate::parse(format, {store::Predicate::objectArgument(element), identifier}));
        };
        // A collector's batch: every item is looked up before it is made.
        QList<store::ManagedObject*> made;
        for (const QString& identifier : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("one"), QStringLiteral("three")}) {
            store::ManagedObject* item = find(identifier);
            if (!item) {
                item = addItem(elementOfKind(kind), itemEntity);
                item->setValue(identifierKey, identifier);
                made.append(item);
            }
        }
        QCOMPARE(made.size(), 3);
        QCOMPARE(find(QStringLiteral("one")), made.first());
        QVERIFY(!find(QStringLiteral("four")));
        QVERIFY(m_fixture->save());
        QCOMPARE(find(QStringLiteral("two")), made.at(1));
        // A deleted item is not found within the batch that deleted it.
        context().deleteObject(made.at(2));
        QVERIFY(!find(QStringLiteral("three")));
    }

    void setValuesTheIndexHoldsRaiseTheFlag_data()
    {
        QTest::addColumn<QString>("itemEntity");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("raised");
        QTest::newRow("event title") << "CalendarElementEvent" << "title" << QVariant(QStringLiteral("Dentist")) << true;
        QTest::newRow("event calendar") << "CalendarElementEvent" << "calendar" << QVariant(QStringLiteral("Home")) << false;
        QTest::newRow("chat partner") << "ChatElementItem" << "partner" << QVariant(QStringLiteral("Ann")) << true;
        QTest::newRow("chat partner ID") << "ChatElementItem" << "partnerID" << QVariant(QStringLiteral("ann@chat")) << true;
        QTest::newRow("chat ID") << "ChatElementItem" << "ID" << QVariant(QStringLiteral("c1")) << false;
        QTest::newRow("news title") << "NewsElementItem" << "title" << QVariant(QStringLiteral("Headline")) << true;
        QTest::newRow("news url") << "NewsElementItem" << "url" << QVariant(QStringLiteral("https://example.org/a")) << false;
        QTest::newRow("page url") << "WebsitesElementItem" << "url" << QVariant(QStringLiteral("https://example.org/")) << true;
        QTest::newRow("page title") << "WebsitesElementItem" << "title" << QVariant(QStringLiteral("Example")) << true;
        QTest::newRow("page content") << "WebsitesElementItem" << "content" << QVariant(QByteArray("<html/>")) << true;
        QTest::newRow("page visit") << "WebsitesElementItem" << "lastUsedDate" << QVariant(at(3, 9, 0)) << false;
    }

    void setValuesTheIndexHoldsRaiseTheFlag()
    {
        QFETCH(QString, itemEntity);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, raised);
        store::ManagedObject* item = context().insertNewObject(itemEntity);
        auto* indexed = dynamic_cast<IndexedObject*>(item);
        QVERIFY(indexed);
        QVERIFY(!indexed->updateIndexRequired());
        setThroughTypedSetter(item, key, value);
        QCOMPARE(item->value(key), value);
        QCOMPARE(indexed->updateIndexRequired(), raised);
    }

    void movingAnItemToItsElementRaisesTheFlag()
    {
        auto* chat = ChatElementItem::insert(&context());
        chat->setElement(day()->chatElement());
        QVERIFY(chat->updateIndexRequired());
        auto* news = NewsElementItem::insert(&context());
        news->setElement(day()->newsElement());
        QVERIFY(news->updateIndexRequired());
        auto* page = WebsitesElementItem::insert(&context());
        page->setElement(day()->websitesElement());
        QVERIFY(page->updateIndexRequired());
        // The flag is never stored.
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        for (const auto* object : ContextAdditions::fetchObjectsOf<ChatElementItem>(context(), {}))
            QVERIFY(!object->updateIndexRequired());
    }

    void aMailSubjectIsNotIndexedFromTheItem()
    {
        MailElementItem* mail = MailElementItem::insertWithInternalID(&context(), QStringLiteral("<x@y>"));
        auto* file = MailFile::insert(&context());
        file->setItem(mail);
        file->setUpdateIndexRequired(false);
        mail->setSubject(QStringLiteral("Re: plans"));
        QVERIFY(!file->updateIndexRequired());
        QVERIFY(!dynamic_cast<IndexedObject*>(static_cast<store::ManagedObject*>(mail)));
    }

    void aNewMailIsDatedNowWithEmptyTexts()
    {
        const QDateTime before = DateAdditions::currentDiaryDate();
        MailElementItem* mail = MailElementItem::insertWithInternalID(&context(), QStringLiteral("<id@example.org>"));
        const QDateTime after = DateAdditions::currentDiaryDate();
        QCOMPARE(mail->internalID(), QStringLiteral("<id@example.org>"));
        for (const QString& text : {mail->from(), mail->to(), mail->subject()}) {
            QVERIFY(!text.isNull());
            QVERIFY(text.isEmpty());
        }
        QVERIFY(mail->date() >= before.addMSecs(-1) && mail->date() <= after);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        mail = ContextAdditions::fetchObjectsOf<MailElementItem>(context(), {}).value(0);
        QVERIFY(!mail->from().isNull());
        QCOMPARE(mail->deletedByUser(), false);
        QCOMPARE(mail->importState(), 0);
    }

    void chatDurationsInWords_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<QDateTime>("updated");
        QTest::addColumn<QString>("duration");
        QTest::newRow("hours and minutes") << at(3, 10, 0, 0) << at(3, 11, 30, 20) << "1 hr, 30 min";
        QTest::newRow("whole hours") << at(3, 10, 0, 0) << at(3, 13, 0, 59) << "3 hr, 0 min";
        QTest::newRow("past midnight") << at(3, 23, 50, 0) << at(4, 1, 5, 0) << "1 hr, 15 min";
        QTest::newRow("minutes and seconds") << at(3, 10, 0, 0) << at(3, 10, 2, 5) << "2 min, 5 sec";
        QTest::newRow("seconds") << at(3, 10, 0, 0) << at(3, 10, 0, 45) << "45 sec";
        QTest::newRow("no time") << at(3, 10, 0, 0) << at(3, 10, 0, 0) << "";
        QTest::newRow("updated before started") << at(3, 10, 0, 0) << at(3, 9, 0, 0) << "";
        QTest::newRow("never updated") << at(3, 10, 0, 0) << QDateTime() << "";
    }

    void chatDurationsInWords()
    {
        QFETCH(QDateTime, started);
        QFETCH(QDateTime, updated);
        QFETCH(QString, duration);
        auto* chat = ChatElementItem::insert(&context());
        chat->setStartedDate(started);
        chat->setUpdatedDate(updated);
        QCOMPARE(chat->duration(), duration);
        QCOMPARE(chat->value(ChatElementItem::durationKey).toString(), duration);
        QVERIFY(!chat->duration().isNull());
    }

    void timesOfDay_data()
    {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("range");
        QTest::newRow("whole day") << at(3, 0, 0) << at(4, 0, 0) << "all day";
        QTest::newRow("whole days") << at(3, 0, 0) << at(6, 0, 0) << "all day";
        QTest::newRow("a moment") << at(3, 9, 0) << at(3, 9, 0) << "09:00";
        QTest::newRow("a moment at midnight") << at(3, 0, 0) << at(3, 0, 0) << "00:00";
        QTest::newRow("a span") << at(3, 9, 0) << at(3, 10, 30) << "09:00 - 10:30";
        QTest::newRow("from midnight") << at(3, 0, 0) << at(3, 10, 30) << "00:00 - 10:30";
        QTest::newRow("no end") << at(3, 9, 0) << QDateTime() << "09:00 - ";
    }

    void timesOfDay()
    {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, range);
        auto* event = CalendarElementEvent::insert(&context());
        event->setBeginDate(begin);
        event->setEndDate(end);
        QCOMPARE(event->timeRange(), range);
        QCOMPARE(event->value(CalendarElementEvent::timeRangeKey).toString(), range);
        QCOMPARE(event->beginTime(), begin.time().toString(QStringLiteral("HH:mm")));

        auto* mail = MailElementItem::insert(&context());
        mail->setDate(begin);
        QCOMPARE(mail->time(), event->beginTime());
        auto* chat = ChatElementItem::insert(&context());
        chat->setStartedDate(begin);
        QCOMPARE(chat->startedTime(), event->beginTime());
    }

    // Times of day in the locale's short style, which never shows seconds: Qt's C locale (a
    // session started with LC_ALL=C) writes them unless told otherwise.
    void shortTimesInEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("range");
        QTest::newRow("C") << QLocale::c() << "13:00 - 15:30";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "13:00 - 15:30";
        QTest::newRow("British") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "13:00 - 15:30";
        QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland) << "13.00 - 15.30";
    }
    void shortTimesInEveryLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, range);
        QLocale::setDefault(locale);
        auto* event = CalendarElementEvent::insert(&context());
        event->setBeginDate(at(3, 13, 0));
        event->setEndDate(at(3, 15, 30));
        const QString shown = event->timeRange();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(shown, range);
        // Nor does the format that the page table and the pictures use.
        QVERIFY(!ItemTimes::shortTimeFormat(locale).contains(QLatin1Char('s')));
    }

    void derivedTextsAreAnnounced_data()
    {
        QTest::addColumn<QString>("itemEntity");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("silent");
        QTest::newRow("mail date") << "MailElementItem" << "date" << QStringList{QStringLiteral("time")} << QStringList{};
        QTest::newRow("chat start") << "ChatElementItem" << "startedDate" << QStringList{QStringLiteral("startedTime"), QStringLiteral("duration")}
                                    << QStringList{};
        QTest::newRow("chat update") << "ChatElementItem" << "updatedDate" << QStringList{QStringLiteral("duration")}
                                     << QStringList{QStringLiteral("startedTime")};
        const QStringList eventTimes{QStringLiteral("beginTime"), QStringLiteral("endTime"), QStringLiteral("timeRange")};
        QTest::newRow("event begin") << "CalendarElementEvent" << "beginDate" << eventTimes << QStringList{};
        QTest::newRow("event end") << "CalendarElementEvent" << "endDate" << eventTimes << QStringList{};
    }

    void derivedTextsAreAnnounced()
    {
        QFETCH(QString, itemEntity);
        QFETCH(QString, key);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, silent);
        store::ManagedObject* item = context().insertNewObject(itemEntity);
        std::vector<std::unique_ptr<ChangeCounter>> counters;
        for (const QString& derived : announced + silent)
            counters.push_back(std::make_unique<ChangeCounter>(item, derived));
        const QDateTime date = at(3, 14, 15);
        setThroughTypedSetter(item, key, date);
        QCOMPARE(item->value(key).toDateTime(), date);
        for (qsizetype i = 0; i < announced.size(); ++i)
            QCOMPARE(counters[i]->count(), 1);
        for (qsizetype i = 0; i < silent.size(); ++i)
            QCOMPARE(counters[announced.size() + i]->count(), 0);
    }

    void clearingPagesKeepsTheirDomains()
    {
        WebsitesElement* pages = day()->websitesElement();
        auto* domain = WebsitesDomain::insert(&context());
        domain->setName(QStringLiteral("example.org"));
        domain->setDiary(diary());
        for (const QString& path : {QStringLiteral("/a"), QStringLiteral("/b")}) {
            auto* page = WebsitesElementItem::insert(&context());
            page->setUrl(QStringLiteral("https://example.org") + path);
            page->setDomain(domain);
            page->setElement(pages);
        }
        QVERIFY(m_fixture->save());
        pages->deleteContents();
        QVERIFY(m_fixture->save());
        QVERIFY(pages->isEmpty());
        QVERIFY(!pages->isDeleted());
        QVERIFY(!domain->isDeleted());
        QVERIFY(domain->items().isEmpty());
        m_fixture->reopen();
        QCOMPARE(ContextAdditions::fetchObjectsOf<WebsitesDomain>(context(), {}).size(), 1);
        QCOMPARE(ContextAdditions::fetchObjectsOf<WebsitesElementItem>(context(), {}).size(), 0);
    }

    void mailHighlights_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("raises");
        QTest::newRow("emails, text") << "Emails CONTAINS %@" << QVariant(QStringLiteral("Rome")) << false;
        QTest::newRow("page, text") << "Page CONTAINS %@" << QVariant(QStringLiteral("Rome")) << false;
        QTest::newRow("emails, number") << "Emails CONTAINS %@" << QVariant(3) << true;
        QTest::newRow("page, number") << "Page CONTAINS %@" << QVariant(3) << true;
        QTest::newRow("text, number") << "Text CONTAINS %@" << QVariant(3) << false;
        QTest::newRow("emails equal, number") << "Emails == %@" << QVariant(3) << false;
        QTest::newRow("compound") << "Emails CONTAINS %@ OR Page CONTAINS 'x'" << QVariant(3) << false;
    }

    void mailHighlights()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(bool, raises);
        MailElement* mails = day()->mailElement();
        auto* mail = MailElementItem::insertWithInternalID(&context(), QStringLiteral("m"));
        mail->setSubject(QStringLiteral("Trip to Rome"));
        mail->setElement(mails);
        const store::Predicate predicate = store::Predicate::parse(format, {value});
        if (raises)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": highlightsForPredicate: invalid value '3'$")));
        QString raised;
        QVariant highlight;
        try {
            highlight = mails->highlightsForPredicate(predicate);
        } catch (const foundation::Exception& exception) {
            raised = exception.name();
        }
        QCOMPARE(raised, raises ? QStringLiteral("highlightsForPredicate: invalid value '3'") : QString());
        QVERIFY(!highlight.isValid());
    }
};

LORVENDALE_TEST_CORE_MAIN(ItemElementsTest)
#include "tst_itemelements.moc"
