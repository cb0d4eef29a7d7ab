#include "support/TestEnvironment.h"

#include "ChangeLog.h"
#include "DiaryFixture.h"

#include "Core/model/Bookmark.h"
#include "Core/model/Day.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QtTest>

using diarytest::ChangeLog;
using store::Predicate;

using diarytest::utc;

class SidebarObjectsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
    }

    void cleanup() { m_fixture.reset(); }

    void displayTitleOfADiagram_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("persons as pie") << QString() << QVariant(qint64(2)) << QVariant(qint64(1)) << QStringLiteral("Persons Pie");
        QTest::newRow("topics as cloud") << QString() << QVariant(qint64(0)) << QVariant(qint64(0)) << QStringLiteral("Topics Cloud");
        QTest::newRow("no type") << QString() << QVariant(qint64(2)) << QVariant() << QStringLiteral("???");
        QTest::newRow("no data") << QString() << QVariant() << QVariant(qint64(1)) << QStringLiteral("???");
        QTest::newRow("unknown codes") << QString() << QVariant(qint64(13)) << QVariant(qint64(6))
                                       << QStringLiteral("unknown diagram data type unknown diagram type");
        QTest::newRow("titled") << QStringLiteral("My moods") << QVariant(qint64(4)) << QVariant(qint64(5)) << QStringLiteral("My moods");
        QTest::newRow("titled without codes") << QStringLiteral("Plans") << QVariant() << QVariant() << QStringLiteral("Plans");
    }

    void displayTitleOfADiagram()
    {
        QFETCH(QString, title);
        QFETCH(QVariant, data);
        QFETCH(QVariant, type);
        QFETCH(QString, shown);
        Diagram* diagram = Diagram::insert(&context());
        diagram->setData(data.isValid() ? std::optional<qint64>(data.toLongLong()) : std::nullopt);
        diagram->setType(type.isValid() ? std::optional<qint64>(type.toLongLong()) : std::nullopt);
        if (!title.isNull())
            diagram->setTitle(title);
        QCOMPARE(diagram->displayTitle(), shown);
        QCOMPARE(diagram->value(Diagram::displayTitleKey).toString(), shown);
    }

    void renamingADiagramAnnouncesItsDisplayTitle()
    {
        Diagram* diagram = Diagram::insert(&context());
        ChangeLog log(*diagram, {QStringLiteral("title"), QStringLiteral("displayTitle")});
        diagram->setTitle(QStringLiteral("Weather this year"));
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will displayTitle"), QStringLiteral("will title"), QStringLiteral("did title"),
                                           QStringLiteral("did displayTitle")}));
        QCOMPARE(diagram->displayTitle(), QStringLiteral("Weather this year"));
    }

    // A titled diagram changes its codes quietly; they are still stored.
    void codesAreAnnouncedOnlyWhileUntitled()
    {
        Diagram* diagram = Diagram::insert(&context());
        diagram->setPeriodType(0);
        ChangeLog log(*diagram, {QStringLiteral("type"), QStringLiteral("data")});
        diagram->setType(Diagram::Bar);
        diagram->setData(Diagram::Feeling);
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will type"), QStringLiteral("did type"), QStringLiteral("will data"),
                                           QStringLiteral("did data")}));
        diagram->setTitle(QStringLiteral("Feelings"));
        log.entries.clear();
        diagram->setType(Diagram::Lines);
        diagram->setData(Diagram::Temperature);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        const QList<Diagram*> stored = ContextAdditions::fetchObjectsOf<Diagram>(context(), {});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->type(), std::optional<qint64>(Diagram::Lines));
        QCOMPARE(stored.first()->data(), std::optional<qint64>(Diagram::Temperature));
    }

    void namesOfTypesAndDataKinds()
    {
        QCOMPARE(Diagram::stringForType(6), QStringLiteral("unknown diagram type"));
        QCOMPARE(Diagram::stringForType(-1), QStringLiteral("unknown diagram type"));
        QCOMPARE(Diagram::stringForData(13), QStringLiteral("unknown diagram data type"));
        QCOMPARE(Diagram::stringForData(-1), QStringLiteral("unknown diagram data type"));
        // Every known code has a text of the strings table, not its key.
        for (qint64 type = Diagram::Cloud; type <= Diagram::Lines; ++type)
            QVERIFY(!Diagram::stringForType(type).startsWith(QStringLiteral("DiagramType")));
        for (qint64 data = Diagram::Topics; data <= Diagram::CameraImages; ++data)
            QVERIFY(!Diagram::stringForData(data).startsWith(QStringLiteral("DiagramData")));
    }

    void picturesOfDataKinds()
    {
        for (qint64 data = Diagram::Topics; data <= Diagram::CameraImages; ++data)
            QVERIFY2(!Diagram::imageForData(data).isNull(), qPrintable(QString::number(data)));
        // Weather types and temperatures share their picture.
        QCOMPARE(Diagram::imageForData(Diagram::WeatherType), Diagram::imageForData(Diagram::Temperature));
        QVERIFY(Diagram::imageForData(Diagram::WeatherType) != Diagram::imageForData(Diagram::Topics));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("imageForData: unknown diagram data type 13$")));
        QVERIFY(Diagram::imageForData(13).isNull());
        // Nothing was cached for it: the next call tries, and logs, again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("imageForData: unknown diagram data type 13$")));
        QVERIFY(Diagram::imageForData(13).isNull());
    }

    void dayCountRulerTexts()
    {
        Diagram* diagram = Diagram::insert(&context());
        QCOMPARE(diagram->dayCountRulerValuesValues({qint64(7), qint64(30)}), (QStringList{QStringLiteral("7 Days"), QStringLiteral("30 Days")}));
        QVERIFY(diagram->dayCountRulerValuesValues({}).isEmpty());
    }

    void bookmarksAreStored()
    {
        Bookmark* bookmark = Bookmark::insert(&context());
        bookmark->setIndex(2);
        bookmark->setDate(utc(2011, 5, 3));
        bookmark->setTitle(QStringLiteral("Wedding"));
        bookmark->setDiary(m_fixture->diary());
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        const QList<Bookmark*> stored = ContextAdditions::fetchObjectsOf<Bookmark>(context(), {});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->index(), std::optional<qint64>(2));
        QCOMPARE(stored.first()->date(), utc(2011, 5, 3));
        QCOMPARE(stored.first()->title(), QStringLiteral("Wedding"));
        QVERIFY(stored.first()->diary());
    }

    // The filter is kept as text that parses back into the same predicate.
    void aSearchFilterReadsBackAsTheSamePredicate_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("text") << QStringLiteral("Page CONTAINS %@") << QVariantList{QStringLiteral("holiday")};
        QTest::newRow("empty text") << QStringLiteral("Page CONTAINS %@") << QVariantList{QStringLiteral("")};
        QTest::newRow("double quote") << QStringLiteral("Page CONTAINS %@") << QVariantList{QStringLiteral("the \"Blue\" house")};
        QTest::newRow("single quote and backslash") << QStringLiteral("Text CONTAINS %@") << QVariantList{QStringLiteral("it's C:\\temp")};
        QTest::newRow("letters beyond ASCII") << QStringLiteral("Places CONTAINS %@") << QVariantList{QStringLiteral("Zürich – Genève")};
        QTest::newRow("period") << QStringLiteral("Page CONTAINS %@ AND Date>=%@ AND Date<%@")
                                << QVariantList{QStringLiteral("trip"), utc(2010, 1, 1), utc(2010, 2, 1)};
        QTest::newRow("date with milliseconds") << QStringLiteral("Date==%@") << QVariantList{utc(2012, 2, 29, 13, 14, 15, 678)};
        QTest::newRow("date before 2001") << QStringLiteral("Date<%@") << QVariantList{utc(1999, 12, 31, 23, 59, 59)};
        QTest::newRow("nil") << QStringLiteral("Emails CONTAINS %@") << QVariantList{QVariant()};
        QTest::newRow("feeling") << QStringLiteral("Feeling>=%d") << QVariantList{qint64(-1)};
        QTest::newRow("disjunction") << QStringLiteral("Page CONTAINS %@ OR Page CONTAINS %@ OR Page CONTAINS %@")
                                     << QVariantList{QStringLiteral("Birthday"), QStringLiteral("Geburtstag"), QStringLiteral("anniversaire")};
        QTest::newRow("nested compounds") << QStringLiteral("(Topics CONTAINS %@ OR Contacts CONTAINS %@) AND NOT (Feeling<%d)")
                                          << QVariantList{QStringLiteral("work"), QStringLiteral("Ann"), qint64(0)};
        QTest::newRow("options") << QStringLiteral("Applications CONTAINS[cd] %@") << QVariantList{QStringLiteral("Mail")};
        QTest::newRow("always") << QStringLiteral("TRUEPREDICATE") << QVariantList{};
    }

    void aSearchFilterReadsBackAsTheSamePredicate()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        const Predicate predicate = Predicate::parse(format, arguments);
        PredicateSearch* search = PredicateSearch::insert(&context());
        search->setTitle(QStringLiteral("Filter"));
        search->setPredicate(predicate);
        QCOMPARE(search->predicate(), predicate.predicateFormat());
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        const QList<PredicateSearch*> stored = ContextAdditions::fetchObjectsOf<PredicateSearch>(context(), {});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->predicate(), predicate.predicateFormat());
        const std::optional<Predicate> parsed = stored.first()->parsedPredicate();
        QVERIFY(parsed);
        QVERIFY2(*parsed == predicate, qPrintable(parsed->predicateFormat()));
        QCOMPARE(parsed->predicateFormat(), predicate.predicateFormat());
    }

    void filterTextsThatGiveNoPredicate()
    {
        PredicateSearch* search = PredicateSearch::insert(&context());
        search->setPredicate(QStringLiteral("   "));
        const std::optional<Predicate> blank = search->parsedPredicate();
        QVERIFY(blank);
        QVERIFY(blank->isNull());

        search->setPredicate(QStringLiteral("Page CONTAINS 'unclosed"));
        foundation::Error error;
        QVERIFY(!search->parsedPredicate(&error));
        QVERIFY(error.localizedDescription().contains(QStringLiteral("Page CONTAINS 'unclosed")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to parse the search filter")));
        QVERIFY(!search->parsedPredicate());
    }

    // Each change of the filter marks the search and is posted once, with the search.
    void changingTheFilterIsPosted()
    {
        PredicateSearch* search = PredicateSearch::insert(&context());
        QVERIFY(!search->isDirty());
        QList<const void*> posted;
        QObject observer;
        foundation::NotificationCenter::defaultCenter().addObserver(&observer, Search::filterUpdatedNotificationName, nullptr,
                                                                    [&](const foundation::Notification& notification) {
                                                                        posted.append(notification.object);
                                                                        // Observers read the new filter.
                                                                        QCOMPARE(notification.objectAs<Search>(), search);
                                                                        QCOMPARE(search->predicate(), QStringLiteral("Page CONTAINS \"x\""));
                                                                    });
        ChangeLog log(*search, {QStringLiteral("predicate")});
        search->setPredicate(QStringLiteral("Page CONTAINS \"x\""));
        QCOMPARE(posted, (QList<const void*>{static_cast<Search*>(search)}));
        QVERIFY(search->isDirty());
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will predicate"), QStringLiteral("did predicate")}));

        // The same text again still asks for a new evaluation.
        search->setIsDirty(false);
        search->setPredicate(QStringLiteral("Page CONTAINS \"x\""));
        QCOMPARE(posted.size(), 2);
        QVERIFY(search->isDirty());
    }

    void titlesOfSearches()
    {
        PredicateSearch* search = PredicateSearch::insert(&context());
        ChangeLog log(*search, {QStringLiteral("displayTitle")});
        search->setTitle(QStringLiteral("Holidays"));
        QCOMPARE(search->displayTitle(), QStringLiteral("Holidays"));
        QCOMPARE(search->value(Search::displayTitleKey).toString(), QStringLiteral("Holidays"));
        QCOMPARE(log.entries, (QStringList{QStringLiteral("will displayTitle"), QStringLiteral("did displayTitle")}));
        QCOMPARE(static_cast<Search*>(search)->Search::displayTitle(), QStringLiteral(""));
    }

    // The flags of an evaluation are never stored; the sidebar lists searches that are not temporary.
    void searchesAfterLoading()
    {
        PredicateSearch* listed = PredicateSearch::insert(&context());
        listed->setPredicate(QStringLiteral("Page CONTAINS 'a'"));
        listed->setIsFetching(true);
        PredicateSearch* hidden = PredicateSearch::insert(&context());
        hidden->setTemporary(true);
        Day* day = Day::insert(&context());
        day->setDate(utc(2010, 3, 4));
        listed->addDaysObject(day);
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        const QList<PredicateSearch*> shown = ContextAdditions::fetchObjectsOf<PredicateSearch>(context(), Predicate::parse(QStringLiteral("temporary==NO")));
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first()->isDirty());
        QVERIFY(!shown.first()->isFetching());
        QCOMPARE(shown.first()->days().size(), 1);
        QCOMPARE(shown.first()->days().first()->date(), utc(2010, 3, 4));
    }

    void theAbstractSearchIsNotFetchedByName()
    {
        QVERIFY(!Search::staticEntityClass().answersEntityDescription());
        QVERIFY(PredicateSearch::staticEntityClass().isSubclassOf(Search::staticEntityClass()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fetch error")));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, ContextAdditions::fetchObjects(context(), Search::staticEntityClass(), {}));
    }
};

LORVENDALE_TEST_CORE_MAIN(SidebarObjectsTest)
#include "tst_sidebarobjects.moc"
