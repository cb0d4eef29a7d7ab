#include "support/TestEnvironment.h"

#include "DiaryFixture.h"

#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/store/ContextAdditions.h"

#include <QCoreApplication>
#include <QtTest>

using diarytest::utc;

namespace {

enum class Kind { Topics, Places, Persons };

} // namespace

Q_DECLARE_METATYPE(Kind)

class NamedRecordsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Day* day(int dayOfMonth) { return m_fixture->diary()->dayWithDate(utc(2010, 5, dayOfMonth)); }

    NamedRecordElement* element(Kind kind, int dayOfMonth)
    {
        switch (kind) {
        case Kind::Topics:
            return day(dayOfMonth)->topicElement();
        case Kind::Places:
            return day(dayOfMonth)->placesElement();
        case Kind::Persons:
            return day(dayOfMonth)->personsElement();
        }
        return nullptr;
    }

    static const store::EntityClass& recordClass(Kind kind)
    {
        switch (kind) {
        case Kind::Topics:
            return Topic::staticEntityClass();
        case Kind::Places:
            return Place::staticEntityClass();
        case Kind::Persons:
            break;
        }
        return Person::staticEntityClass();
    }

    NamedRecord* record(Kind kind, const QString& name) { return NamedRecord::recordNamed(recordClass(kind), m_fixture->diary(), name); }

    qsizetype sweep(Kind kind)
    {
        const std::optional<qsizetype> deleted = NamedRecord::deleteUnreferencedRecords(context(), recordClass(kind));
        context().processPendingChanges();
        return deleted.value_or(-1);
    }

    static void addKinds()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("topics") << Kind::Topics;
        QTest::newRow("places") << Kind::Places;
        QTest::newRow("persons") << Kind::Persons;
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // One record per name, shared by the days; one item per record and day.
    void namesAreSharedByTheDays_data() { addKinds(); }
    void namesAreSharedByTheDays()
    {
        QFETCH(Kind, kind);
        store::ManagedObject* first = element(kind, 3)->addRecordNamed(QStringLiteral("Work"));
        QCOMPARE(element(kind, 3)->addRecordNamed(QStringLiteral("Work")), first);
        element(kind, 3)->addRecordNamed(QStringLiteral("work"));
        element(kind, 4)->addRecordNamed(QStringLiteral("Work"));
        QCOMPARE(element(kind, 3)->recordNames(), (QStringList{QStringLiteral("Work"), QStringLiteral("work")}));
        NamedRecord* work = record(kind, QStringLiteral("Work"));
        QVERIFY(work);
        QCOMPARE(work->itemObjects().size(), 2);
        QCOMPARE(work->diary(), m_fixture->diary());
        QCOMPARE(ContextAdditions::fetchObjects(context(), recordClass(kind), {}).size(), 2);
    }

    // A new item goes where the caller asks; an item the day has already keeps its place.
    void aNewItemTakesTheGivenIndex_data() { addKinds(); }
    void aNewItemTakesTheGivenIndex()
    {
        QFETCH(Kind, kind);
        element(kind, 3)->addRecordNamed(QStringLiteral("First"));
        store::ManagedObject* late = element(kind, 3)->addRecordNamed(QStringLiteral("Late"), 9999);
        element(kind, 3)->addRecordNamed(QStringLiteral("Second"));
        QCOMPARE(late->value(QStringLiteral("index")).toLongLong(), 9999);
        QCOMPARE(element(kind, 3)->addRecordNamed(QStringLiteral("First"), 5000)->value(QStringLiteral("index")).toLongLong(), 0);
        QCOMPARE(element(kind, 3)->recordNames(), (QStringList{QStringLiteral("First"), QStringLiteral("Late"), QStringLiteral("Second")}));
    }

    // A name taken off one day stays for the other days that carry it.
    void aNameRemovedOnOneDayStaysWhileAnotherDayCarriesIt_data() { addKinds(); }
    void aNameRemovedOnOneDayStaysWhileAnotherDayCarriesIt()
    {
        QFETCH(Kind, kind);
        element(kind, 3)->addRecordNamed(QStringLiteral("Berlin"));
        element(kind, 4)->addRecordNamed(QStringLiteral("Berlin"));
        QVERIFY(m_fixture->save());

        QVERIFY(element(kind, 3)->removeRecordNamed(QStringLiteral("Berlin")));
        QVERIFY(!element(kind, 3)->removeRecordNamed(QStringLiteral("Berlin")));
        QVERIFY(element(kind, 3)->isEmpty());
        QCOMPARE(sweep(kind), 0);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QVERIFY(record(kind, QStringLiteral("Berlin")));
        QCOMPARE(element(kind, 4)->recordNames(), QStringList{QStringLiteral("Berlin")});

        // Once no day carries it, the housekeeping's sweep removes it.
        QVERIFY(element(kind, 4)->removeRecordNamed(QStringLiteral("Berlin")));
        QCOMPARE(sweep(kind), 1);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QVERIFY(!record(kind, QStringLiteral("Berlin")));
    }

    // Renaming on one day puts another record in that day's place; the old record stays for
    // the other days, under its old name.
    void aNameRenamedOnOneDayKeepsTheOtherDays_data() { addKinds(); }
    void aNameRenamedOnOneDayKeepsTheOtherDays()
    {
        QFETCH(Kind, kind);
        element(kind, 3)->addRecordNamed(QStringLiteral("Holiday"));
        element(kind, 3)->addRecordNamed(QStringLiteral("Beach"));
        element(kind, 4)->addRecordNamed(QStringLiteral("Holiday"));

        QVERIFY(element(kind, 3)->renameRecord(QStringLiteral("Holiday"), QStringLiteral("Vacation")));
        QCOMPARE(element(kind, 3)->recordNames(), (QStringList{QStringLiteral("Vacation"), QStringLiteral("Beach")}));
        QCOMPARE(element(kind, 4)->recordNames(), QStringList{QStringLiteral("Holiday")});
        QCOMPARE(record(kind, QStringLiteral("Holiday"))->itemObjects().size(), 1);
        QCOMPARE(sweep(kind), 0);

        // A rename onto a name the day carries already leaves one item of it.
        QVERIFY(element(kind, 3)->renameRecord(QStringLiteral("Beach"), QStringLiteral("Vacation")));
        QCOMPARE(element(kind, 3)->recordNames(), QStringList{QStringLiteral("Vacation")});
        QVERIFY(!element(kind, 3)->renameRecord(QStringLiteral("Nowhere"), QStringLiteral("Somewhere")));
        QVERIFY(!record(kind, QStringLiteral("Somewhere")));

        QCOMPARE(sweep(kind), 1); // "Beach" is on no day any more
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QCOMPARE(element(kind, 3)->recordNames(), QStringList{QStringLiteral("Vacation")});
        QCOMPARE(element(kind, 4)->recordNames(), QStringList{QStringLiteral("Holiday")});
    }

    // Clearing a day's element removes its items, never the records.
    void deletingContentsKeepsTheRecords_data() { addKinds(); }
    void deletingContentsKeepsTheRecords()
    {
        QFETCH(Kind, kind);
        NamedRecordElement* tags = element(kind, 3);
        tags->addRecordNamed(QStringLiteral("Reading"));
        QVERIFY(!tags->isEmpty());
        tags->deleteContents();
        context().processPendingChanges();
        QVERIFY(tags->isEmpty());
        QVERIFY(!tags->isDeleted());
        NamedRecord* reading = record(kind, QStringLiteral("Reading"));
        QVERIFY(reading);
        QVERIFY(!reading->isReferenced());
    }

    void namesFollowThePositionsOfTheItems()
    {
        TopicElement* topics = day(3)->topicElement();
        auto* first = static_cast<TopicElementItem*>(topics->addRecordNamed(QStringLiteral("first")));
        auto* second = static_cast<TopicElementItem*>(topics->addRecordNamed(QStringLiteral("second")));
        QCOMPARE(first->index(), std::optional<qint64>(0));
        QCOMPARE(second->index(), std::optional<qint64>(1));
        QCOMPARE(first->type(), 0);
        first->setIndex(5);
        QCOMPARE(topics->recordNames(), (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
        auto* third = static_cast<TopicElementItem*>(topics->addRecordNamed(QStringLiteral("third")));
        QCOMPARE(third->index(), std::optional<qint64>(6));
    }

    // A person stays on a day while a mail or chat of the day names them.
    void unreferencedPersonItems_data()
    {
        QTest::addColumn<bool>("withMail");
        QTest::addColumn<bool>("withChat");
        QTest::addColumn<bool>("onAnotherDay");
        QTest::addColumn<bool>("includingPerson");
        QTest::addColumn<bool>("itemDeleted");
        QTest::addColumn<bool>("personDeleted");
        QTest::newRow("named by a mail") << true << false << false << true << false << false;
        QTest::newRow("named by a chat") << false << true << false << true << false << false;
        QTest::newRow("person on another day") << false << false << true << true << true << false;
        QTest::newRow("person on no other day") << false << false << false << true << true << true;
        QTest::newRow("person kept when not asked") << false << false << false << false << true << false;
    }

    void unreferencedPersonItems()
    {
        QFETCH(bool, withMail);
        QFETCH(bool, withChat);
        QFETCH(bool, onAnotherDay);
        QFETCH(bool, includingPerson);
        QFETCH(bool, itemDeleted);
        QFETCH(bool, personDeleted);
        auto* item = static_cast<PersonsElementItem*>(day(3)->personsElement()->addRecordNamed(QStringLiteral("Ann Smith")));
        if (withMail)
            item->addMailsObject(MailElementItem::insertWithInternalID(&context(), QStringLiteral("<1@example.org>")));
        if (withChat)
            item->addChatsObject(ChatElementItem::insert(&context()));
        if (onAnotherDay)
            day(4)->personsElement()->addRecordNamed(QStringLiteral("Ann Smith"));
        Person* ann = item->person();
        QVERIFY(m_fixture->save());

        QCOMPARE(item->deleteIfUnreferencedIncludingPerson(includingPerson), itemDeleted);
        context().processPendingChanges();
        QCOMPARE(item->isDeleted(), itemDeleted);
        QCOMPARE(ann->isDeleted(), personDeleted);
        QCOMPARE(day(3)->personsElement()->isEmpty(), itemDeleted);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QCOMPARE(record(Kind::Persons, QStringLiteral("Ann Smith")) == nullptr, personDeleted);
        QCOMPARE(day(3)->personsElement()->recordNames().isEmpty(), itemDeleted);
    }
};

LORVENDALE_TEST_CORE_MAIN(NamedRecordsTest)
#include "tst_namedrecords.moc"
