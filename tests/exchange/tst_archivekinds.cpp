#include "DiaryContents.h"
#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/model/WeatherElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "platform/objectstore/Context.h"

#include <QtTest>

#include <functional>

using namespace exchangetest;
using diarytest::utc;

namespace {

// Text of every script the diary may meet, with what XML must escape.
const QString foreign = QStringLiteral("Ünïcödé — 日本語 مرحبا Ελληνικά 🙂 <&> \"'");

const QStringList everyKind{"Text",    "Feeling",     "Weather",       "Mail",          "Calendar",          "News",
                            "Chat",    "Websites",    "Music",         "Photo",         "CameraImage",       "ScreenCapture",
                            "ComputerUsage", "ApplicationsUsage", "Persons", "Place", "Topic"};

using Fill = std::function<void(Day*)>;

MailElementItem* addMail(Day* day, const QString& internalID, const QByteArray& message = {})
{
    MailElement* element = day->mailElement();
    MailElementItem* mail = MailElementItem::insertWithInternalID(element->managedObjectContext(), internalID);
    if (!message.isNull()) {
        MailFile* file = MailFile::insert(element->managedObjectContext());
        file->setDiary(day->diary());
        file->setItem(mail);
        if (!file->copyData(message))
            qFatal("cannot write a message file");
        mail->setFile(file);
    }
    mail->setElement(element);
    return mail;
}

CalendarElementEvent* addEvent(Day* day, const QString& id)
{
    CalendarElement* element = day->calendarElement();
    CalendarElementEvent* event = CalendarElementEvent::insert(element->managedObjectContext());
    event->setId(id);
    event->setElement(element);
    return event;
}

NewsElementItem* addArticle(Day* day, const QString& id)
{
    NewsElement* element = day->newsElement();
    NewsElementItem* article = NewsElementItem::insert(element->managedObjectContext());
    article->setInternalId(id);
    article->setElement(element);
    return article;
}

ChatElementItem* addChat(Day* day, const QString& id)
{
    ChatElement* element = day->chatElement();
    ChatElementItem* chat = ChatElementItem::insert(element->managedObjectContext());
    chat->setID(id);
    chat->setElement(element);
    return chat;
}

QList<WebsitesDomain*> domainsOf(store::Context& context)
{
    store::FetchRequest request;
    request.entity = WebsitesDomain::entityDescription(&context);
    QList<WebsitesDomain*> domains;
    for (store::ManagedObject* domain : context.execute(request).value_or(QList<store::ManagedObject*>()))
        domains.append(static_cast<WebsitesDomain*>(domain));
    return domains;
}

WebsitesElementItem* addPage(Day* day, const QString& domainName, const QString& url)
{
    WebsitesElement* element = day->websitesElement();
    store::Context* context = element->managedObjectContext();
    WebsitesDomain* domain = nullptr;
    for (WebsitesDomain* known : domainsOf(*context)) {
        if (known->name() == domainName)
            domain = known;
    }
    if (!domain) {
        domain = WebsitesDomain::insert(context);
        domain->setName(domainName);
        domain->setDiary(day->diary());
    }
    WebsitesElementItem* page = WebsitesElementItem::insert(context);
    page->setUrl(url);
    page->setDomain(domain);
    page->setElement(element);
    return page;
}

MusicElementItem* addSong(Day* day, const QString& id)
{
    MusicElement* element = day->musicElement();
    MusicElementItem* song = MusicElementItem::insert(element->managedObjectContext());
    song->setSongID(id);
    song->setElement(element);
    return song;
}

ComputerUsageElementItem* addPeriod(Day* day, const QDateTime& begin, const QDateTime& end)
{
    ComputerUsageElement* element = day->computerUsageElement();
    ComputerUsageElementItem* period = ComputerUsageElementItem::insert(element->managedObjectContext());
    period->setBeginDate(begin);
    period->setEndDate(end);
    period->setElement(element);
    return period;
}

ApplicationsUsageElementItem* addUsage(Day* day, const QString& bundleID, const QString& name, std::optional<qint64> active, std::optional<qint64> launched)
{
    ApplicationsUsageElement* element = day->applicationsUsageElement();
    ApplicationsUsageElementItem* usage = ApplicationsUsageElementItem::insert(element->managedObjectContext());
    usage->setApplication(Application::applicationWithBundleID(day->diary(), bundleID, name));
    usage->setActiveDuration(active);
    usage->setLaunchedDuration(launched);
    usage->setElement(element);
    return usage;
}

struct KindCase {
    const char* name;
    QStringList kinds;
    Fill fill;
};

// Each kind with full values in foreign scripts, and with every value an item may lack.
const QList<KindCase>& kindCases()
{
    static const QList<KindCase> cases{
        {"text", {"Text"}, [](Day* day) { setText(day, foreign + QStringLiteral("\nZweite Zeile")); }},
        {"feeling", {"Feeling"}, [](Day* day) { setFeeling(day, -1); }},
        {"weather", {"Weather"},
         [](Day* day) {
             WeatherElement* weather = day->weatherElement();
             weather->setMaxTemp(21);
             weather->setMinTemp(-3);
             weather->setType(7);
             weather->setTimeStamp(utc(2011, 4, 5, 14));
         }},
        {"weather without temperatures and time", {"Weather"}, [](Day* day) { day->weatherElement()->setType(12); }},
        {"mails", {"Mail"},
         [](Day* day) {
             MailElementItem* full = addMail(day, QStringLiteral("m-1@例え.jp"), "From: a\r\n\r\n" + foreign.toUtf8());
             full->setFrom(foreign);
             full->setTo(QStringLiteral("b@y.org"));
             full->setSubject(foreign);
             full->setDate(utc(2011, 4, 5, 21, 5, 30, 700));
             full->setDeletedByUser(true);
             addMail(day, QStringLiteral("m-2"));
         }},
        {"calendar events", {"Calendar"},
         [](Day* day) {
             CalendarElementEvent* full = addEvent(day, QStringLiteral("ev-1"));
             full->setTitle(foreign);
             full->setCalendar(QStringLiteral("Arbeit"));
             full->setBeginDate(utc(2011, 4, 5, 9));
             full->setEndDate(utc(2011, 4, 5, 10, 30));
             full->setChangeDate(utc(2011, 4, 1, 8));
             addEvent(day, QStringLiteral("ev-2"))->setWasDeleted(true);
         }},
        {"news", {"News"},
         [](Day* day) {
             NewsElementItem* full = addArticle(day, QStringLiteral("n-1"));
             full->setTitle(foreign);
             full->setUrl(QStringLiteral("https://example.invalid/a?b=c&d=e"));
             full->setDate(utc(2011, 4, 5, 7));
             full->setUserDeleted(true);
             addArticle(day, QStringLiteral("n-2"));
         }},
        {"chats", {"Chat"},
         [](Day* day) {
             ChatElementItem* full = addChat(day, QStringLiteral("c-1"));
             full->setPartner(foreign);
             full->setPartnerID(QStringLiteral("ann@chat"));
             full->setStartedDate(utc(2011, 4, 5, 10));
             full->setUpdatedDate(utc(2011, 4, 5, 10, 20));
             addChat(day, QStringLiteral("c-2"));
         }},
        {"websites", {"Websites"},
         [](Day* day) {
             WebsitesElementItem* full = addPage(day, QStringLiteral("例え.jp"), QStringLiteral("https://例え.jp/ページ"));
             full->setTitle(foreign);
             full->setLastUsedDate(utc(2011, 4, 5, 11));
             addPage(day, QStringLiteral("例え.jp"), QStringLiteral("https://例え.jp/"));
         }},
        {"songs", {"Music"},
         [](Day* day) {
             MusicElementItem* full = addSong(day, QStringLiteral("s-1"));
             full->setSong(foreign);
             full->setAlbum(QStringLiteral("Альбом"));
             full->setInterpret(QStringLiteral("Группа"));
             full->setDuration(215);
             addSong(day, QStringLiteral("s-2"));
         }},
        {"computer usage", {"ComputerUsage"},
         [](Day* day) {
             addPeriod(day, utc(2011, 4, 5, 9), utc(2011, 4, 5, 12));
             addPeriod(day, utc(2011, 4, 5, 13), QDateTime());
         }},
        {"applications usage", {"ApplicationsUsage"},
         [](Day* day) {
             addUsage(day, QStringLiteral("org.example.Editor"), foreign, 300, 900);
             addUsage(day, QStringLiteral("org.example.Viewer"), QString(), std::nullopt, std::nullopt);
         }},
        {"persons, places and topics", {"Persons", "Place", "Topic"},
         [](Day* day) {
             day->personsElement()->addRecordNamed(foreign, 0);
             day->personsElement()->addRecordNamed(QStringLiteral("Ann"), 1)->setValue(QStringLiteral("index"), QVariant());
             day->placesElement()->addRecordNamed(QStringLiteral("Zürich"), 4);
             store::ManagedObject* topic = day->topicElement()->addRecordNamed(QStringLiteral("Работа"), 2);
             topic->setValue(QStringLiteral("type"), qint64(3));
         }},
    };
    return cases;
}

} // namespace

class ArchiveKindsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ExchangeTestFixture> m_test;

    Diary* diary(int index) const { return m_test->diary(index).diary(); }
    QString archive() const { return m_test->path(QStringLiteral("Kinds.lorvendale-archive")); }

    void importInto(int index, const QString& path)
    {
        ImportRecorder recorder;
        importArchive(diary(index), path, recorder);
        QVERIFY2(recorder.completed, qPrintable(recorder.failure.description()));
        QString failures;
        for (const ImportedDayPointer& day : recorder.failedDays)
            failures += day->error().description() + QLatin1Char('\n');
        QVERIFY2(recorder.failedDays.isEmpty(), qPrintable(failures));
    }

    void compare(int expected, int actual)
    {
        m_test->diary(expected).reopen();
        m_test->diary(actual).reopen();
        const DiaryContents left = DiaryContents::of(diary(expected));
        const DiaryContents right = DiaryContents::of(diary(actual));
        QVERIFY2(left == right, qPrintable(DiaryContents::firstDifference(left, right)));
    }

    // Imports a one-day archive into the second diary.
    void importDay(const QByteArray& elements, const QMap<QString, QByteArray>& files = {})
    {
        const QString path = makeArchive(m_test->path(), QStringLiteral("Hand.lorvendale-archive"));
        writeDay(path, QStringLiteral("2011.04.05"), "<Day>" + elements + "</Day>", files);
        importInto(1, path);
        m_test->diary(1).reopen();
    }

    Day* targetDay() const { return dayOf(diary(1), 2011, 4, 5); }

private Q_SLOTS:
    void initTestCase() { registerExchangeClasses(); }
    void init() { m_test = std::make_unique<ExchangeTestFixture>(2); }
    void cleanup() { m_test.reset(); }

    void eachKindComesBackWhole_data()
    {
        QTest::addColumn<int>("index");
        for (qsizetype index = 0; index < kindCases().size(); ++index)
            QTest::newRow(kindCases().at(index).name) << int(index);
    }
    void eachKindComesBackWhole()
    {
        QFETCH(int, index);
        const KindCase& kindCase = kindCases().at(index);
        kindCase.fill(dayOf(diary(0), 2011, 4, 5));
        QVERIFY(m_test->diary(0).save());
        const ExportResult exported = exportDiary(diary(0), archive(), kinds(kindCase.kinds));
        QVERIFY2(exported.succeeded, qPrintable(exported.failure.description()));
        importInto(1, archive());
        compare(0, 1);
        QVERIFY(!DiaryContents::of(diary(1)).elements().isEmpty());
        // The same archive again doubles nothing, also into the diary it came from.
        importInto(1, archive());
        importInto(0, archive());
        compare(0, 1);
    }

    // A diary that holds some of the archived items, with values of its own, and some the
    // archive lacks: each kind merges by its rule, nothing is doubled and nothing lost.
    void mergingKeepsWhatTheDiaryHolds()
    {
        for (const KindCase& kindCase : kindCases())
            kindCase.fill(dayOf(diary(0), 2011, 4, 5));
        QVERIFY(m_test->diary(0).save());
        const ExportResult exported = exportDiary(diary(0), archive(), kinds(everyKind));
        QVERIFY2(exported.succeeded, qPrintable(exported.failure.description()));

        Day* day = dayOf(diary(1), 2011, 4, 5);
        addMail(day, QStringLiteral("m-2"))->setSubject(QStringLiteral("local"));
        addMail(day, QStringLiteral("m-local"));
        addEvent(day, QStringLiteral("ev-1"))->setTitle(QStringLiteral("local title"));
        addChat(day, QStringLiteral("c-1"))->setUpdatedDate(utc(2011, 4, 5, 23));
        addPage(day, QStringLiteral("例え.jp"), QStringLiteral("https://例え.jp/"))->setTitle(QStringLiteral("local"));
        addSong(day, QStringLiteral("s-1"))->setDuration(100);
        addPeriod(day, utc(2011, 4, 5, 9), utc(2011, 4, 5, 12));
        addUsage(day, QStringLiteral("org.example.Editor"), QStringLiteral("Local name"), 500, 100);
        day->personsElement()->addRecordNamed(QStringLiteral("Ann"), 7);
        day->personsElement()->addRecordNamed(QStringLiteral("ann"), 8);
        setText(day, foreign + QStringLiteral("\nZweite Zeile"));
        QVERIFY(m_test->diary(1).save());

        importInto(1, archive());
        m_test->diary(1).reopen();
        const QMap<QString, qint64> counts = DiaryContents::of(diary(1)).itemCounts();
        QCOMPARE(counts.value("MailElement items"), 3);
        QCOMPARE(counts.value("CalendarElement items"), 2);
        QCOMPARE(counts.value("NewsElement items"), 2);
        QCOMPARE(counts.value("ChatElement items"), 2);
        QCOMPARE(counts.value("WebsitesElement items"), 2);
        QCOMPARE(counts.value("MusicElement items"), 2);
        QCOMPARE(counts.value("ComputerUsageElement items"), 2);
        QCOMPARE(counts.value("ApplicationsUsageElement items"), 2);
        QCOMPARE(counts.value("PersonsElement items"), 3);

        day = targetDay();
        const auto only = [](const auto& items, const auto& test) {
            for (auto* item : items) {
                if (test(item))
                    return item;
            }
            return decltype(items.first())(nullptr);
        };
        // Local values stay where the rules keep them.
        QCOMPARE(only(day->mailElement()->items(), [](MailElementItem* m) { return m->internalID() == "m-2"; })->subject(), QStringLiteral("local"));
        QCOMPARE(only(day->calendarElement()->events(), [](CalendarElementEvent* e) { return e->id() == "ev-1"; })->title(), QStringLiteral("local title"));
        QCOMPARE(only(day->chatElement()->items(), [](ChatElementItem* c) { return c->ID() == "c-1"; })->updatedDate(), utc(2011, 4, 5, 23));
        QCOMPARE(only(day->websitesElement()->items(), [](WebsitesElementItem* p) { return p->url() == "https://例え.jp/"; })->title(), QStringLiteral("local"));
        // The longer times win.
        QCOMPARE(only(day->musicElement()->items(), [](MusicElementItem* s) { return s->songID() == "s-1"; })->duration(), 215);
        ApplicationsUsageElementItem* editor =
            only(day->applicationsUsageElement()->items(), [](ApplicationsUsageElementItem* u) { return u->application()->bundleID() == "org.example.Editor"; });
        QCOMPARE(editor->activeDuration(), 500);
        QCOMPARE(editor->launchedDuration(), 900);
        QCOMPARE(editor->application()->name(), QStringLiteral("Local name"));
        // One domain for all pages of its name; names match by exact case.
        QCOMPARE(domainsOf(m_test->diary(1).context()).size(), 1);
        QCOMPARE(day->personsElement()->recordNames(), (QStringList{foreign, "Ann", "ann"}));
    }

    void itemsMergeByTheirKindsRule_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QByteArray>("archived");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a later chat update is taken")
            << "chat 10:20:00" << QByteArray(R"(<Element id="Chat"><Chats><Chat ID="c" partner="p" partnerID="i" startedDate="2011.04.05 10:00:00" updatedDate="2011.04.05 10:30:00"/></Chats></Element>)")
            << "chat 10:30:00";
        QTest::newRow("an earlier chat update is not")
            << "chat 10:20:00" << QByteArray(R"(<Element id="Chat"><Chats><Chat ID="c" partner="p" partnerID="i" startedDate="2011.04.05 10:00:00" updatedDate="2011.04.05 10:10:00"/></Chats></Element>)")
            << "chat 10:20:00";
        QTest::newRow("a later visit brings its title")
            << "page 11:00:00 Local" << QByteArray(R"(<Element id="Websites"><Websites><Website domain="d" lastUsedDate="2011.04.05 12:00:00" title="Archived" url="u"/></Websites></Element>)")
            << "page 12:00:00 Archived";
        QTest::newRow("an equal visit keeps the local title")
            << "page 11:00:00 Local" << QByteArray(R"(<Element id="Websites"><Websites><Website domain="d" lastUsedDate="2011.04.05 11:00:00" title="Archived" url="u"/></Websites></Element>)")
            << "page 11:00:00 Local";
        QTest::newRow("an archived deletion of a mail is taken")
            << "mail NO" << QByteArray(R"(<Element id="Mail"><Item deletedByUser="YES" from="f" internalID="m" subject="s" to="t" date="2011.04.05 21:05:30"/></Element>)")
            << "mail YES";
        QTest::newRow("a local deletion of a mail stays")
            << "mail YES" << QByteArray(R"(<Element id="Mail"><Item deletedByUser="NO" from="f" internalID="m" subject="s" to="t" date="2011.04.05 21:05:30"/></Element>)")
            << "mail YES";
        QTest::newRow("an article deleted locally comes back")
            << "news YES" << QByteArray(R"(<Element id="News"><Items><Item ID="n" date="2011.04.05 07:00:00" title="New" url="u" deleted="NO"/></Items></Element>)")
            << "news NO New";
        QTest::newRow("a period within a second is the same")
            << "usage 10:00:00.400 11:00:00" << QByteArray(R"(<Element id="ComputerUsage"><Usages><Usage beginDate="2011.04.05 10:00:00" endDate="2011.04.05 11:00:01"/></Usages></Element>)")
            << "usage 1";
        QTest::newRow("a period two seconds off is another")
            << "usage 10:00:00.400 11:00:00" << QByteArray(R"(<Element id="ComputerUsage"><Usages><Usage beginDate="2011.04.05 10:00:00" endDate="2011.04.05 11:00:02"/></Usages></Element>)")
            << "usage 2";
        QTest::newRow("a place the day has keeps its index")
            << "place Home 5" << QByteArray(R"(<Element id="Place"><Places><Place name="Home" index="0"/></Places></Element>)") << "place Home 5";
        QTest::newRow("an index of letters is 0")
            << "place Other 5" << QByteArray(R"(<Element id="Place"><Places><Place name="Home" index="x"/></Places></Element>)") << "place Home 0";
        QTest::newRow("weather values are replaced")
            << "weather 20" << QByteArray(R"(<Element id="Weather"><Weather maxTemp="12,5" minTemp="3.0" type="2" timeStamp="2011.04.05 14:00:00"/><Weather maxTemp="14.0" minTemp="3.0" type="2" timeStamp="2011.04.05 15:00:00"/></Element>)")
            << "weather 14";
    }
    void itemsMergeByTheirKindsRule()
    {
        QFETCH(QString, local);
        QFETCH(QByteArray, archived);
        QFETCH(QString, expected);
        const QStringList words = local.split(QLatin1Char(' '));
        Day* day = targetDay();
        const auto time = [](const QString& text) { return QDateTime(QDate(2011, 4, 5), QTime::fromString(text, text.contains('.') ? "HH:mm:ss.zzz" : "HH:mm:ss"), Qt::UTC); };
        if (words.first() == "chat") {
            ChatElementItem* chat = addChat(day, QStringLiteral("c"));
            chat->setUpdatedDate(time(words.at(1)));
        } else if (words.first() == "page") {
            WebsitesElementItem* page = addPage(day, QStringLiteral("d"), QStringLiteral("u"));
            page->setLastUsedDate(time(words.at(1)));
            page->setTitle(words.at(2));
        } else if (words.first() == "mail") {
            addMail(day, QStringLiteral("m"))->setDeletedByUser(words.at(1) == "YES");
        } else if (words.first() == "news") {
            addArticle(day, QStringLiteral("n"))->setUserDeleted(words.at(1) == "YES");
        } else if (words.first() == "usage") {
            addPeriod(day, time(words.at(1)), time(words.at(2)));
        } else if (words.first() == "place") {
            day->placesElement()->addRecordNamed(words.at(1), words.at(2).toLongLong());
        } else if (words.first() == "weather") {
            day->weatherElement()->setMaxTemp(words.at(1).toLongLong());
        }
        QVERIFY(m_test->diary(1).save());
        importDay(archived);
        day = targetDay();

        QString found;
        if (expected.startsWith("chat")) {
            found = "chat " + day->chatElement()->items().value(0)->updatedDate().toString("HH:mm:ss");
        } else if (expected.startsWith("page")) {
            WebsitesElementItem* page = day->websitesElement()->items().value(0);
            found = "page " + page->lastUsedDate().toString("HH:mm:ss") + " " + page->title();
        } else if (expected.startsWith("mail")) {
            found = QStringLiteral("mail ") + (day->mailElement()->items().value(0)->deletedByUser() ? "YES" : "NO");
        } else if (expected.startsWith("news")) {
            NewsElementItem* article = day->newsElement()->items().value(0);
            found = QStringLiteral("news ") + (article->userDeleted() ? "YES " : "NO ") + article->title();
        } else if (expected.startsWith("usage")) {
            found = "usage " + QString::number(day->computerUsageElement()->items().size());
        } else if (expected.startsWith("place")) {
            for (PlaceElementItem* item : day->placesElement()->items()) {
                if (item->place()->name() == "Home")
                    found = "place Home " + QString::number(item->index().value_or(-1));
            }
        } else if (expected.startsWith("weather")) {
            found = "weather " + QString::number(day->weatherElement()->maxTemp().value_or(-99));
        }
        QCOMPARE(found, expected);
        QCOMPARE(day->mailElement()->items().size() + day->newsElement()->items().size() + day->chatElement()->items().size()
                     + day->websitesElement()->items().size(),
                 expected.startsWith("mail") || expected.startsWith("news") || expected.startsWith("chat") || expected.startsWith("page") ? 1 : 0);
    }

    // Deleting a mail through an archive takes away the persons only it brought to the day.
    void anArchivedDeletionTakesTheMailsOwnPersons()
    {
        Day* day = targetDay();
        MailElementItem* mail = addMail(day, QStringLiteral("m"));
        MailElementItem* other = addMail(day, QStringLiteral("other"));
        auto* alone = static_cast<PersonsElementItem*>(day->personsElement()->addRecordNamed(QStringLiteral("Alone")));
        auto* shared = static_cast<PersonsElementItem*>(day->personsElement()->addRecordNamed(QStringLiteral("Shared")));
        auto* chatted = static_cast<PersonsElementItem*>(day->personsElement()->addRecordNamed(QStringLiteral("Chatted")));
        alone->addMailsObject(mail);
        shared->addMailsObject(mail);
        shared->addMailsObject(other);
        chatted->addMailsObject(mail);
        chatted->addChatsObject(addChat(day, QStringLiteral("c")));
        QVERIFY(m_test->diary(1).save());
        importDay(R"(<Element id="Mail"><Item deletedByUser="YES" from="f" internalID="m" subject="s" to="t" date="2011.04.05 21:05:30"/></Element>)");
        day = targetDay();
        QCOMPARE(day->personsElement()->recordNames(), (QStringList{"Shared", "Chatted"}));
        store::FetchRequest persons;
        persons.entity = Person::entityDescription(&m_test->diary(1).context());
        persons.predicate = store::Predicate::withFormat(QStringLiteral("name=%@"), QStringLiteral("Alone"));
        QCOMPARE(m_test->diary(1).context().execute(persons)->size(), 0);
    }

    // What an importer cannot read fails the element, and the day keeps what it had.
    void unreadableNodesFailTheirElement_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("message");
        QTest::newRow("usage of an undescribed application")
            << QByteArray(R"(<Element id="ApplicationsUsage"><Usages><Usage activeDuration="1" launchedDuration="2" bundleId="x"/></Usages><Applications/></Element>)")
            << "There is no application with Bundle-ID 'x'.";
        QTest::newRow("duration of letters")
            << QByteArray(R"(<Element id="Music"><Songs><Song album="a" interpret="i" name="n" id="s" duration="long"/></Songs></Element>)")
            << "Invalid 'duration' format.";
        QTest::newRow("chat without its partner")
            << QByteArray(R"(<Element id="Chat"><Chats><Chat ID="c" partnerID="i" startedDate="2011.04.05 10:00:00" updatedDate="2011.04.05 10:00:00"/></Chats></Element>)")
            << "Missing attribute 'partner'.";
        QTest::newRow("event begin of another format")
            << QByteArray(R"(<Element id="Calendar"><Events><Event beginDate="05.04.2011" endDate="" changeDate="" calendar="c" id="e" title="t" wasDeleted="NO"/></Events></Element>)")
            << "Invalid beginDate format.";
        QTest::newRow("mail file the day lacks")
            << QByteArray(R"(<Element id="Mail"><Item fileID="F" deletedByUser="NO" from="f" internalID="m" subject="s" to="t" date=""/></Element>)")
            << "Missing file with ID: F";
        QTest::newRow("weather temperature of letters")
            << QByteArray(R"(<Element id="Weather"><Weather maxTemp="warm" minTemp="1.0" type="1" timeStamp=""/></Element>)") << "Invalid format for 'maxTemp'.";
        QTest::newRow("topic without type")
            << QByteArray(R"(<Element id="Topic"><Topics><Topic name="t" index="0"/></Topics></Element>)") << "Missing attribute 'type'";
    }
    void unreadableNodesFailTheirElement()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, message);
        setText(targetDay(), QStringLiteral("kept"));
        QVERIFY(m_test->diary(1).save());
        const DiaryContents before = DiaryContents::of(diary(1));
        const QString path = makeArchive(m_test->path(), QStringLiteral("Bad.lorvendale-archive"));
        writeDay(path, QStringLiteral("2011.04.05"), "<Day>" + element + "</Day>");
        ImportRecorder recorder;
        importArchive(diary(1), path, recorder);
        QVERIFY(recorder.completed);
        QCOMPARE(recorder.failedDays.size(), 1);
        QVERIFY2(ErrorAdditions::recursiveDescription(recorder.failedDays.first()->error(), true, false).contains(message),
                 qPrintable(ErrorAdditions::recursiveDescription(recorder.failedDays.first()->error(), true, false)));
        m_test->diary(1).reopen();
        QVERIFY(DiaryContents::of(diary(1)) == before);
    }

    // An Element without its container brings no element of the kind to the day.
    void elementsWithoutContentAddNothing_data()
    {
        QTest::addColumn<QByteArray>("element");
        for (const char* kind : {"Weather", "Mail", "Calendar", "News", "Chat", "Websites", "Music", "ComputerUsage", "Persons", "Place", "Topic"})
            QTest::newRow(kind) << QByteArray("<Element id=\"") + kind + "\"/>";
        QTest::newRow("usages without applications")
            << QByteArray(R"(<Element id="ApplicationsUsage"><Usages><Usage activeDuration="1" launchedDuration="2" bundleId="x"/></Usages></Element>)");
    }
    void elementsWithoutContentAddNothing()
    {
        QFETCH(QByteArray, element);
        setFeeling(targetDay(), 1);
        QVERIFY(m_test->diary(1).save());
        importDay(element);
        QCOMPARE(targetDay()->elements().size(), 1);
    }
};

LORVENDALE_TEST_MAIN(ArchiveKindsTest)
#include "tst_archivekinds.moc"
