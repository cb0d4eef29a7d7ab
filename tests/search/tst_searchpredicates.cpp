// The evaluation of saved searches over a fixture diary: each key by a table, compounds, the
// day highlights, and what is refused.
#include "SearchFixture.h"

#include "Core/model/Day.h"
#include "Core/model/Element.h"
#include "Core/model/TextElement.h"
#include "MacOS/search/index/FullTextIndex.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QtTest>

using searchtest::SearchFixture;

namespace {

QDateTime march(int day, int hour = 0)
{
    return diarytest::utc(2024, 3, day, hour);
}

QString describe(const SearchHighlight& highlight)
{
    QString text = highlight.element()->entity().name();
    for (auto entry = highlight.userInfo().cbegin(); entry != highlight.userInfo().cend(); ++entry) {
        auto* object = entry.value().value<store::ManagedObject*>();
        text += QLatin1Char(':') + entry.key() + QLatin1Char('=') + (object ? object->entity().name() : entry.value().toString());
    }
    return text;
}

} // namespace

class SearchPredicatesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SearchFixture> m_fixture;

    SearchFixture& fixture() { return *m_fixture; }

    QList<int> found(const QString& format, const QVariantList& arguments)
    {
        return searchtest::daysOfMonth(fixture().context(),
                                       fixture().engine().fetchInDiary(fixture().diary().diary(), store::Predicate::parse(format, arguments)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<SearchFixture>();
        fixture().addText(1, QStringLiteral("Apple pie and applesauce"));
        fixture().setFeeling(1, 2);
        fixture().addText(2, QStringLiteral("pineapple juice"));
        fixture().setFeeling(2, 0);
        fixture().addMail(3, QStringLiteral("Invoice 42"), QStringLiteral("shop@example.org"), QStringLiteral("Thank you for your marmalade order"));
        fixture().setFeeling(3, -1);
        fixture().addWebsite(4, QStringLiteral("de.wikipedia.org"), QStringLiteral("Zürich – Wikipedia"),
                             QStringLiteral("https://de.wikipedia.org/wiki/Z%C3%BCrich"));
        fixture().addNews(5, QStringLiteral("Élections municipales"));
        fixture().addChat(6, QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
        fixture().addEvent(7, QStringLiteral("Dentist appointment"));
        fixture().addTopic(8, QStringLiteral("Holiday trip"));
        fixture().addPerson(9, QStringLiteral("Jürgen Müller"));
        fixture().addApplication(10, QStringLiteral("TextEdit"));
        fixture().addPlace(11, QStringLiteral("Zürich"));
        fixture().setFeeling(12, std::nullopt);
        fixture().addText(13, QStringLiteral("Tōkyō trip, 東京タワー"));
        QVERIFY(fixture().save());
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void daysOfTheWholeDiary_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QList<int>>("days");
        const QVariantList none;
        QTest::newRow("text by the beginning of a word") << "Text CONTAINS 'apple'" << none << QList<int>{1};
        QTest::newRow("text in capitals") << "Text CONTAINS 'APPLE'" << none << QList<int>{1};
        QTest::newRow("text with two words") << "Text CONTAINS 'apple pie'" << none << QList<int>{1};
        QTest::newRow("text without accents") << "Text CONTAINS 'tokyo'" << none << QList<int>{13};
        QTest::newRow("text in ideographs") << "Text CONTAINS '東京'" << none << QList<int>{13};
        QTest::newRow("text empty") << "Text CONTAINS ''" << none << QList<int>{};
        QTest::newRow("mail subject") << "Emails CONTAINS 'invoice'" << none << QList<int>{3};
        QTest::newRow("mail message") << "Emails CONTAINS 'marmal'" << none << QList<int>{3};
        QTest::newRow("mail sender") << "Emails CONTAINS 'shop'" << none << QList<int>{3};
        QTest::newRow("website title without accents") << "Websites CONTAINS 'zurich'" << none << QList<int>{4};
        QTest::newRow("website domain") << "Websites CONTAINS 'wikipedia'" << none << QList<int>{4};
        QTest::newRow("news") << "News CONTAINS 'elections'" << none << QList<int>{5};
        QTest::newRow("chat partner") << "Chats CONTAINS 'lovel'" << none << QList<int>{6};
        QTest::newRow("chat address") << "Chats CONTAINS 'ada@example'" << none << QList<int>{6};
        QTest::newRow("topic inside a name") << "Topics CONTAINS 'TRIP'" << none << QList<int>{8};
        QTest::newRow("topic whole") << "Topics CONTAINS 'holiday trip'" << none << QList<int>{8};
        QTest::newRow("contact without accents") << "Contacts CONTAINS 'muller'" << none << QList<int>{9};
        QTest::newRow("contact with accents") << "Contacts CONTAINS 'MÜLLER'" << none << QList<int>{9};
        QTest::newRow("application") << "Applications CONTAINS 'edit'" << none << QList<int>{10};
        QTest::newRow("place") << "Places CONTAINS 'zurich'" << none << QList<int>{11};
        QTest::newRow("page: text and topic") << "Page CONTAINS 'trip'" << none << QList<int>{8, 13};
        QTest::newRow("page: website and place") << "Page CONTAINS 'zürich'" << none << QList<int>{4, 11};
        QTest::newRow("page: calendar events") << "Page CONTAINS 'dentist'" << none << QList<int>{7};
        QTest::newRow("page: empty text") << "Page CONTAINS ''" << none << QList<int>{};
        QTest::newRow("feeling good") << "Feeling > 0" << none << QList<int>{1};
        QTest::newRow("feeling zero counts") << "Feeling == 0" << none << QList<int>{2};
        QTest::newRow("feeling not zero, nil left out") << "Feeling != 0" << none << QList<int>{1, 3};
        QTest::newRow("feeling at most zero") << "Feeling <= 0" << none << QList<int>{2, 3};
        QTest::newRow("date from a time of day") << "Date >= %@" << QVariantList{march(12, 15)} << QList<int>{12, 13};
        QTest::newRow("date after a time of day") << "Date > %@" << QVariantList{march(12, 15)} << QList<int>{13};
        QTest::newRow("date before") << "Date < %@" << QVariantList{march(3, 9)} << QList<int>{1, 2};
        QTest::newRow("date on") << "Date == %@" << QVariantList{march(3, 9)} << QList<int>{3};
        QTest::newRow("and") << "Text CONTAINS 'apple' AND Feeling > 0" << none << QList<int>{1};
        QTest::newRow("and finds none") << "Text CONTAINS 'pineapple' AND Feeling > 0" << none << QList<int>{};
        QTest::newRow("or") << "Feeling < 0 OR Chats CONTAINS 'ada'" << none << QList<int>{3, 6};
        QTest::newRow("nested") << "(Feeling < 0 OR Feeling > 0) AND Date < %@" << QVariantList{march(2)} << QList<int>{1};
        QTest::newRow("false") << "FALSEPREDICATE" << none << QList<int>{};
    }
    void daysOfTheWholeDiary()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QList<int>, days);
        QCOMPARE(found(format, arguments), days);
    }

    void compoundsWithoutSubpredicatesFindNothing()
    {
        Diary* diary = fixture().diary().diary();
        QVERIFY(fixture().engine().fetchInDiary(diary, store::Predicate::conjunction({})).isEmpty());
        QVERIFY(fixture().engine().fetchInDiary(diary, store::Predicate::disjunction({})).isEmpty());
    }

    void highlightsOfADay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QStringList>("highlights");
        QTest::addColumn<bool>("excluded");
        const QVariantList none;
        QTest::newRow("one per matching term") << 1 << "Text CONTAINS 'apple'" << none
                                               << QStringList{"TextElement:Term=apple", "TextElement:Term=applesauce"} << false;
        QTest::newRow("two words give no term") << 1 << "Text CONTAINS 'apple pie'" << none << QStringList{} << false;
        QTest::newRow("mail file") << 3 << "Emails CONTAINS 'invoice'" << none << QStringList{"MailElement:File=MailFile"} << false;
        QTest::newRow("website item") << 4 << "Websites CONTAINS 'zurich'" << none
                                      << QStringList{"WebsitesElement:Item=WebsitesElementItem"} << false;
        QTest::newRow("news item") << 5 << "News CONTAINS 'élect'" << none << QStringList{"NewsElement:Item=NewsElementItem"} << false;
        QTest::newRow("chat item") << 6 << "Chats CONTAINS 'ada'" << none << QStringList{"ChatElement:Item=ChatElementItem"} << false;
        QTest::newRow("calendar event on the page") << 7 << "Page CONTAINS 'dent'" << none
                                                    << QStringList{"CalendarElement:Event=CalendarElementEvent"} << false;
        QTest::newRow("topic item") << 8 << "Topics CONTAINS 'Trip'" << none << QStringList{"TopicElement:Item=TopicElementItem"} << false;
        QTest::newRow("contact item") << 9 << "Contacts CONTAINS 'jurgen'" << none
                                      << QStringList{"PersonsElement:Item=PersonsElementItem"} << false;
        QTest::newRow("application item") << 10 << "Applications CONTAINS 'text'" << none
                                          << QStringList{"ApplicationsUsageElement:Item=ApplicationsUsageElementItem"} << false;
        QTest::newRow("place item") << 11 << "Places CONTAINS 'ZÜR'" << none << QStringList{"PlaceElement:Item=PlaceElementItem"} << false;
        QTest::newRow("page on a day: text and topic") << 13 << "Page CONTAINS 'trip'" << none << QStringList{"TextElement:Term=trip"} << false;
        QTest::newRow("feeling") << 1 << "Feeling > 0" << none << QStringList{"FeelingElement"} << false;
        QTest::newRow("feeling zero") << 2 << "Feeling == 0" << none << QStringList{"FeelingElement"} << false;
        QTest::newRow("feeling without value") << 12 << "Feeling != 1" << none << QStringList{} << false;
        QTest::newRow("date that matches marks nothing") << 1 << "Date >= %@" << QVariantList{march(1, 10)} << QStringList{} << false;
        QTest::newRow("date excludes an and") << 1 << "Date < %@ AND Page CONTAINS 'apple'" << QVariantList{march(1, 10)} << QStringList{}
                                               << true;
        QTest::newRow("or skips the excluded") << 3 << "Date < %@ OR Feeling < 0" << QVariantList{march(2)}
                                               << QStringList{"FeelingElement"} << false;
        QTest::newRow("false") << 1 << "FALSEPREDICATE" << none << QStringList{} << false;
    }
    void highlightsOfADay()
    {
        QFETCH(int, day);
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QStringList, highlights);
        QFETCH(bool, excluded);
        const std::optional<SearchHighlight::List> result =
            fixture().engine().highlightsForDay(fixture().day(day), store::Predicate::parse(format, arguments));
        QCOMPARE(!result, excluded);
        QStringList described;
        for (const SearchHighlight::Pointer& highlight : result.value_or(SearchHighlight::List()))
            described.append(describe(*highlight));
        QCOMPARE(described, highlights);
    }

    void refusedPredicates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("diaryMessage");
        QTest::addColumn<QString>("dayMessage");
        QTest::newRow("not") << "NOT Feeling > 0" << "compoundPredicateType '0' not implemented" << "unknown compund predicate type";
        QTest::newRow("true") << "TRUEPREDICATE" << "predicate 'TRUEPREDICATE' not implemented" << "predicate 'TRUEPREDICATE' not implemented";
        QTest::newRow("date with an unordered operator") << "Date CONTAINS 'x'" << "unsupported order operator '99'" << "unsupported order operator '99'";
    }
    void refusedPredicates()
    {
        QFETCH(QString, format);
        QFETCH(QString, diaryMessage);
        QFETCH(QString, dayMessage);
        const store::Predicate predicate = store::Predicate::parse(format);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(diaryMessage)));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, fixture().engine().fetchInDiary(fixture().diary().diary(), predicate));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(dayMessage)));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, fixture().engine().highlightsForDay(fixture().day(1), predicate));
    }

    void unsupportedComparisonsAreLoggedAndFindNothing()
    {
        const store::Predicate predicate = store::Predicate::parse(QStringLiteral("Text BEGINSWITH 'a'"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fetching comparison predicate '.*' not implemented")));
        QVERIFY(fixture().engine().fetchInDiary(fixture().diary().diary(), predicate).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("highlighting comparison predicate '.*' not implemented")));
        QCOMPARE(fixture().engine().highlightsForDay(fixture().day(1), predicate), std::optional<SearchHighlight::List>(SearchHighlight::List()));
    }

    void aValueThatIsNoTextIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "Text" << "fetchByTextContains: invalid value '5'";
        QTest::newRow("page") << "Page" << "fetchByTextContains: invalid value '5'";
        QTest::newRow("emails") << "Emails" << "fetchByEmailsContains: invalid value '5'";
        QTest::newRow("websites") << "Websites" << "fetchByWebsitesContains: invalid value '5'";
        QTest::newRow("news") << "News" << "fetchByNewsContains: invalid value '5'";
        QTest::newRow("chats") << "Chats" << "fetchInDiary:ByChatsContains: invalid value '5'";
        QTest::newRow("topics") << "Topics" << "fetchByTopicContains: invalid value '5'";
        QTest::newRow("contacts") << "Contacts" << "fetchByContactsContains: invalid value '5'";
        QTest::newRow("applications") << "Applications" << "fetchInDiary:ByApplications: invalid value '5'";
        QTest::newRow("places") << "Places" << "fetchInDiary:ByPlacesContains: invalid value '5'";
    }
    void aValueThatIsNoTextIsRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception,
                                 fixture().engine().fetchInDiary(fixture().diary().diary(), store::Predicate::parse(key + QStringLiteral(" CONTAINS 5"))));
    }

    void aLostDocumentIsMarkedForIndexingWhenItsDayIsShown()
    {
        TextElement* text = fixture().addText(20, QStringLiteral("forgotten by the index"));
        QVERIFY(fixture().save());
        const std::optional<qint64> documentID = text->searchIndexID();
        QVERIFY(documentID);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("matchingTermsOfDocument: unable to get term IDs")));
        fixture().engine().index(IndexedKindID::Text)->removeDocumentWithID(qint32(*documentID));
        QCOMPARE(fixture().engine().highlightsForTextOfDay(fixture().day(20), QStringLiteral("forgot")), SearchHighlight::List());
        QVERIFY(!text->searchIndexID());
        QVERIFY(text->updateIndexRequired());
        QVERIFY(fixture().save());
        QVERIFY(text->searchIndexID());
        QCOMPARE(fixture().engine().highlightsForTextOfDay(fixture().day(20), QStringLiteral("forgot")).size(), 1);
    }
};

int main(int argc, char** argv)
{
    testsupport::isolateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SearchPredicatesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchpredicates.moc"
