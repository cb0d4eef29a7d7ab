#include "support/TestEnvironment.h"

#include "model/DiaryFixture.h"

#include "Core/model/Day.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/undo/UndoController.h"

#include <QApplication>
#include <QtTest>

namespace {

QDateTime at(int dayOfMonth, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2010, 5, dayOfMonth), QTime(hour, minute), Qt::UTC);
}

enum class Names { Topics, Persons };

struct RecordingDelegate : UndoControllerDelegate {
    QList<float> websites;
    QList<float> emails;
    void deleteWebsiteProgress(UndoController&, float fraction) override { websites.append(fraction); }
    void deleteEmailProgress(UndoController&, float fraction) override { emails.append(fraction); }
};

// Lets saves through until the given one, which fails as a save of the store would.
struct FailingSave {
    int failingSave;
    std::shared_ptr<int> saves = std::make_shared<int>(0);

    void installOn(store::Context& context) const
    {
        context.setEditorCommitHook([saves = saves, failing = failingSave] { return ++*saves != failing; });
    }
};

} // namespace

Q_DECLARE_METATYPE(Names)

class DiaryUndoTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<UndoController> m_controller;

    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }
    Day* day(int dayOfMonth) { return diary()->dayWithDate(at(dayOfMonth)); }
    appkit::UndoManager& manager() { return *m_controller->undoManager(); }

    // Ends the user's event: what it registered becomes one undo step.
    static void endEvent() { QCoreApplication::processEvents(); }

    // Saves, closes the store and loads it again, so that the checks read what was stored.
    void reload()
    {
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        m_controller->setDiary(diary());
    }

    template <class T>
    QList<T*> all() { return ContextAdditions::fetchObjectsOf<T>(context(), {}); }

    template <class T>
    QList<T*> matching(const QString& format, const QVariant& value)
    {
        return ContextAdditions::fetchObjectsOf<T>(context(), store::Predicate::withFormat(format, value));
    }

    QStringList names(Names kind, int dayOfMonth)
    {
        Day* owner = diary()->dayWithDate(at(dayOfMonth), false);
        if (!owner)
            return {};
        const store::EntityClass& elementClass = kind == Names::Topics ? TopicElement::staticEntityClass() : PersonsElement::staticEntityClass();
        auto* element = dynamic_cast<NamedRecordElement*>(owner->elementOfClass(elementClass, Day::Creation::OnlyIfExists));
        return element ? element->recordNames() : QStringList();
    }

    qsizetype recordsNamed(Names kind, const QString& name)
    {
        return kind == Names::Topics ? matching<Topic>(QStringLiteral("name=%@"), name).size() : matching<Person>(QStringLiteral("name=%@"), name).size();
    }

    // What the day page does: it changes the names, then registers the change.
    void changeNames(Names kind, int dayOfMonth, const QStringList& added, const QStringList& removed)
    {
        for (const QString& name : removed)
            kind == Names::Topics ? m_controller->removeTopicAtDate(name, at(dayOfMonth)) : m_controller->removePersonAtDate(name, at(dayOfMonth));
        for (const QString& name : added)
            kind == Names::Topics ? void(m_controller->addTopicAtDate(name, at(dayOfMonth))) : void(m_controller->addPersonAtDate(name, at(dayOfMonth)));
        kind == Names::Topics ? m_controller->registerAddedTopics(added, removed, at(dayOfMonth))
                              : m_controller->registerAddedPersons(added, removed, at(dayOfMonth));
    }

    MailElementItem* addMail(int dayOfMonth, const QString& id, const QByteArray& message, const QStringList& persons)
    {
        MailElementItem* mail = MailElementItem::insertWithInternalID(&context(), id);
        mail->setDate(at(dayOfMonth, 9));
        mail->setSubject(QStringLiteral("About ") + id);
        mail->setElement(day(dayOfMonth)->mailElement());
        if (!message.isNull()) {
            MailFile* file = MailFile::insert(&context());
            file->setDiary(diary());
            file->setItem(mail);
            file->copyData(message);
        }
        for (const QString& name : persons)
            static_cast<PersonsElementItem*>(day(dayOfMonth)->personsElement()->addRecordNamed(name))->addMailsObject(mail);
        return mail;
    }

    MailElementItem* mailWithID(const QString& id) { return matching<MailElementItem>(QStringLiteral("internalID=%@"), id).value(0); }

    WebsitesDomain* domainNamed(const QString& name)
    {
        if (WebsitesDomain* known = matching<WebsitesDomain>(QStringLiteral("name=%@"), name).value(0))
            return known;
        WebsitesDomain* domain = WebsitesDomain::insert(&context());
        domain->setName(name);
        domain->setDiary(diary());
        return domain;
    }

    WebsitesElementItem* addPage(int dayOfMonth, int number)
    {
        WebsitesElementItem* page = WebsitesElementItem::insert(&context());
        page->setUrl(QStringLiteral("https://example.org/page/%1").arg(number));
        page->setTitle(QStringLiteral("Page %1").arg(number));
        page->setContent(QByteArray("<p>") + QByteArray::number(number) + QByteArray("</p>"));
        page->setLastUsedDate(at(dayOfMonth, 10, number % 60));
        page->setDomain(domainNamed(QStringLiteral("example.org")));
        page->setElement(day(dayOfMonth)->websitesElement());
        return page;
    }

    QStringList pageUrls()
    {
        QStringList urls;
        for (const WebsitesElementItem* page : all<WebsitesElementItem>())
            urls.append(page->url());
        urls.sort();
        return urls;
    }

    NewsElementItem* addArticle(int dayOfMonth, const QString& id)
    {
        NewsElementItem* article = NewsElementItem::insert(&context());
        article->setInternalId(id);
        article->setTitle(QStringLiteral("News ") + id);
        article->setDate(at(dayOfMonth, 8));
        article->setElement(day(dayOfMonth)->newsElement());
        return article;
    }

    QStringList deletedArticles()
    {
        QStringList ids;
        for (const NewsElementItem* article : matching<NewsElementItem>(QStringLiteral("userDeleted=%@"), true))
            ids.append(article->internalId());
        ids.sort();
        return ids;
    }

    static void addNameKinds()
    {
        QTest::addColumn<Names>("kind");
        QTest::newRow("topics") << Names::Topics;
        QTest::newRow("persons") << Names::Persons;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        m_controller = std::make_unique<UndoController>();
        m_controller->setDiary(diary());
    }

    void cleanup()
    {
        m_controller.reset();
        m_fixture.reset();
    }

    void aRenamedNameComesBackAndGoesAgainInTheStore_data() { addNameKinds(); }
    void aRenamedNameComesBackAndGoesAgainInTheStore()
    {
        QFETCH(Names, kind);
        changeNames(kind, 3, {QStringLiteral("Work"), QStringLiteral("Holiday")}, {});
        endEvent();
        changeNames(kind, 3, {QStringLiteral("Vacation")}, {QStringLiteral("Holiday")});
        endEvent();
        reload();
        QCOMPARE(names(kind, 3), (QStringList{QStringLiteral("Work"), QStringLiteral("Vacation")}));
        for (int round = 0; round < 3; ++round) {
            manager().undo();
            reload();
            QCOMPARE(names(kind, 3), (QStringList{QStringLiteral("Work"), QStringLiteral("Holiday")}));
            // The record of the other name stays for other days; housekeeping sweeps it.
            QCOMPARE(recordsNamed(kind, QStringLiteral("Vacation")), 1);
            QCOMPARE(recordsNamed(kind, QStringLiteral("Holiday")), 1);
            manager().redo();
            reload();
            QCOMPARE(names(kind, 3), (QStringList{QStringLiteral("Work"), QStringLiteral("Vacation")}));
            QCOMPARE(recordsNamed(kind, QStringLiteral("Holiday")), 1);
        }
        // The rename was undone alone: the names added before are still there.
        manager().undo();
        manager().undo();
        reload();
        QVERIFY(names(kind, 3).isEmpty());
        QVERIFY(!manager().canUndo());
    }

    void aNameRemovedFromOneDayComesBackWhileAnotherDayKeepsIt_data()
    {
        addNameKinds();
    }
    void aNameRemovedFromOneDayComesBackWhileAnotherDayKeepsIt()
    {
        QFETCH(Names, kind);
        changeNames(kind, 3, {QStringLiteral("Anna")}, {});
        changeNames(kind, 4, {QStringLiteral("Anna")}, {});
        QVERIFY(m_fixture->save());
        manager().removeAllActions();

        changeNames(kind, 3, {}, {QStringLiteral("Anna")});
        endEvent();
        const store::EntityClass& recordClass = kind == Names::Topics ? Topic::staticEntityClass() : Person::staticEntityClass();
        QCOMPARE(NamedRecord::deleteUnreferencedRecords(context(), recordClass), std::optional<qsizetype>(0));
        reload();
        QVERIFY(names(kind, 3).isEmpty());
        QCOMPARE(names(kind, 4), QStringList{QStringLiteral("Anna")});

        manager().undo();
        reload();
        QCOMPARE(names(kind, 3), QStringList{QStringLiteral("Anna")});
        QCOMPARE(names(kind, 4), QStringList{QStringLiteral("Anna")});
        QCOMPARE(recordsNamed(kind, QStringLiteral("Anna")), 1);
        const NamedRecord* record = NamedRecord::recordNamed(recordClass, diary(), QStringLiteral("Anna"));
        QCOMPARE(record->itemObjects().size(), 2);
    }

    void aNameSweptByHousekeepingIsMadeAgain()
    {
        changeNames(Names::Persons, 3, {QStringLiteral("Bert")}, {});
        endEvent();
        changeNames(Names::Persons, 3, {}, {QStringLiteral("Bert")});
        endEvent();
        QCOMPARE(NamedRecord::deleteUnreferencedRecords(context(), Person::staticEntityClass()), std::optional<qsizetype>(1));
        reload();
        QCOMPARE(recordsNamed(Names::Persons, QStringLiteral("Bert")), 0);
        manager().undo();
        reload();
        QCOMPARE(names(Names::Persons, 3), QStringList{QStringLiteral("Bert")});
    }

    void undoingReachesOnlyTheDayOfTheChange()
    {
        changeNames(Names::Topics, 3, {QStringLiteral("Garden")}, {});
        endEvent();
        QVERIFY(m_fixture->save());
        // The day goes (an import replaced it, say): undoing the addition finds nothing to do.
        context().deleteObject(day(3));
        reload();
        manager().undo();
        reload();
        QVERIFY(!diary()->dayWithDate(at(3), false));
        QCOMPARE(recordsNamed(Names::Topics, QStringLiteral("Garden")), 1);
        // Redoing makes the day and its topics again.
        manager().redo();
        reload();
        QCOMPARE(names(Names::Topics, 3), QStringList{QStringLiteral("Garden")});
    }

    void actionNamesCountTheNames_data()
    {
        QTest::addColumn<Names>("kind");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("actionName");
        const QStringList one{QStringLiteral("A")};
        const QStringList two{QStringLiteral("B"), QStringLiteral("C")};
        QTest::newRow("topics added and removed") << Names::Topics << one << two << QStringLiteral("Add Topics (1), Remove Topics (2)");
        QTest::newRow("topics added") << Names::Topics << two << QStringList() << QStringLiteral("Add Topics (2)");
        QTest::newRow("topics removed") << Names::Topics << QStringList() << one << QStringLiteral("Remove Topics (1)");
        QTest::newRow("nothing still registers") << Names::Topics << QStringList() << QStringList() << QString();
        QTest::newRow("persons added and removed") << Names::Persons << one << two << QStringLiteral("Add Persons (1), Remove Persons (2)");
    }
    void actionNamesCountTheNames()
    {
        QFETCH(Names, kind);
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        QFETCH(QString, actionName);
        changeNames(kind, 3, added, removed);
        endEvent();
        QVERIFY(manager().canUndo());
        QCOMPARE(manager().undoActionName(), actionName);
        manager().undo();
        QCOMPARE(manager().redoActionName(), actionName);
        manager().redo();
        QCOMPARE(manager().undoActionName(), actionName);
    }

    void deletionsAreNamedForTheEditMenu()
    {
        MailElementItem* mail = addMail(3, QStringLiteral("<m@x>"), QByteArray(), {});
        WebsitesElementItem* page = addPage(3, 1);
        NewsElementItem* article = addArticle(3, QStringLiteral("n1"));
        QVERIFY(m_fixture->save());
        const auto check = [this](const QString& name) {
            endEvent();
            QCOMPARE(manager().undoActionName(), name);
            manager().undo();
            QCOMPARE(manager().redoActionName(), name);
            manager().redo();
            QCOMPARE(manager().undoActionName(), name);
        };
        QVERIFY(m_controller->deleteEmails({mail}));
        check(QStringLiteral("Delete Mails"));
        m_controller->deleteWebsiteItems({page});
        check(QStringLiteral("Delete Web Pages"));
        m_controller->deleteNewsItem(article);
        check(QStringLiteral("Delete News"));
    }

    void aDeletedMailComesBackWithItsMessageAndPersons()
    {
        const QByteArray message("From: anna@example.org\r\nSubject: Hello\r\n\r\nSee you.\r\n");
        addMail(3, QStringLiteral("<one@x>"), message, {QStringLiteral("Anna"), QStringLiteral("Bob")});
        addMail(3, QStringLiteral("<two@x>"), QByteArray("other"), {QStringLiteral("Bob")});
        QVERIFY(m_fixture->save());
        const qint64 bobIndex = *static_cast<PersonsElementItem*>(day(3)->personsElement()->addRecordNamed(QStringLiteral("Bob")))->index();

        QVERIFY(m_controller->deleteEmails({mailWithID(QStringLiteral("<one@x>"))}));
        endEvent();
        reload();
        MailElementItem* deleted = mailWithID(QStringLiteral("<one@x>"));
        QVERIFY(deleted);
        QVERIFY(deleted->deletedByUser());
        QVERIFY(!deleted->file());
        QVERIFY(deleted->persons().isEmpty());
        QCOMPARE(all<MailFile>().size(), 1);
        // Anna came with this mail alone and goes with it; Bob stays for the other mail.
        QCOMPARE(names(Names::Persons, 3), QStringList{QStringLiteral("Bob")});
        QCOMPARE(recordsNamed(Names::Persons, QStringLiteral("Anna")), 0);
        QVERIFY(!day(3)->mailElement()->isEmpty());

        for (int round = 0; round < 2; ++round) {
            manager().undo();
            reload();
            MailElementItem* restored = mailWithID(QStringLiteral("<one@x>"));
            QVERIFY(!restored->deletedByUser());
            QCOMPARE(restored->subject(), QStringLiteral("About <one@x>"));
            QVERIFY(restored->file());
            QCOMPARE(restored->file()->readData(), message);
            QStringList contacts;
            for (const PersonsElementItem* item : restored->persons())
                contacts.append(item->person()->name());
            contacts.sort();
            QCOMPARE(contacts, (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
            auto* anna = static_cast<PersonsElementItem*>(day(3)->personsElement()->addRecordNamed(QStringLiteral("Anna")));
            auto* bob = static_cast<PersonsElementItem*>(day(3)->personsElement()->addRecordNamed(QStringLiteral("Bob")));
            QCOMPARE(anna->index(), std::optional<qint64>(9999));
            QCOMPARE(bob->index(), std::optional<qint64>(bobIndex));
            QCOMPARE(bob->mails().size(), 2);
            QCOMPARE(recordsNamed(Names::Persons, QStringLiteral("Anna")), 1);

            manager().redo();
            reload();
            QVERIFY(mailWithID(QStringLiteral("<one@x>"))->deletedByUser());
            QVERIFY(!mailWithID(QStringLiteral("<one@x>"))->file());
            QCOMPARE(recordsNamed(Names::Persons, QStringLiteral("Anna")), 0);
            QVERIFY(!mailWithID(QStringLiteral("<two@x>"))->deletedByUser());
        }
    }

    void deletingMailsReportsEachMail()
    {
        QList<MailElementItem*> mails;
        for (int i = 0; i < 4; ++i)
            mails.append(addMail(3, QStringLiteral("<%1@x>").arg(i), QByteArray("m"), {}));
        RecordingDelegate delegate;
        QVERIFY(m_controller->deleteEmails(mails, &delegate));
        QCOMPARE(delegate.emails, (QList<float>{0.25f, 0.5f, 0.75f, 1.0f}));
        QVERIFY(delegate.websites.isEmpty());
    }

    void aMailDeletionThatCannotBeSavedChangesNothing()
    {
        addMail(3, QStringLiteral("<one@x>"), QByteArray("message"), {QStringLiteral("Anna")});
        QVERIFY(m_fixture->save());
        FailingSave{2}.installOn(context());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot save because")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("delete emails failed")));
        QVERIFY(!m_controller->deleteEmails({mailWithID(QStringLiteral("<one@x>"))}));
        QVERIFY(!context().hasChanges());
        QVERIFY(!manager().canUndo());
        context().setEditorCommitHook({});
        reload();
        MailElementItem* mail = mailWithID(QStringLiteral("<one@x>"));
        QVERIFY(!mail->deletedByUser());
        QCOMPARE(mail->file()->readData(), QByteArray("message"));
        QCOMPARE(names(Names::Persons, 3), QStringList{QStringLiteral("Anna")});
    }

    void aFailedWebsiteBatchIsRolledBackAndSavedBatchesUndo()
    {
        for (int i = 0; i < 250; ++i)
            addPage(3, i);
        QVERIFY(m_fixture->save());
        const QStringList before = pageUrls();
        // The first save keeps earlier changes apart; then one per 100 pages; the last fails.
        FailingSave failing{4};
        failing.installOn(context());
        RecordingDelegate delegate;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot save because there are still uncommitted pending edits")));
        m_controller->deleteWebsiteItems(all<WebsitesElementItem>(), &delegate);
        QCOMPARE(*failing.saves, 4);
        QVERIFY(!context().hasChanges());
        QCOMPARE(delegate.websites.size(), 251);
        context().setEditorCommitHook({});
        endEvent();
        reload();
        QCOMPARE(all<WebsitesElementItem>().size(), 50);

        manager().undo();
        reload();
        QCOMPARE(pageUrls(), before);
        for (const WebsitesElementItem* page : all<WebsitesElementItem>()) {
            const QString number = page->url().section(QLatin1Char('/'), -1);
            QCOMPARE(page->title(), QStringLiteral("Page ") + number);
            QCOMPARE(page->content(), QByteArray("<p>") + number.toUtf8() + QByteArray("</p>"));
            QCOMPARE(page->lastUsedDate(), at(3, 10, number.toInt() % 60));
            QCOMPARE(page->domain()->name(), QStringLiteral("example.org"));
        }
        QCOMPARE(all<WebsitesDomain>().size(), 1);

        manager().redo();
        reload();
        QCOMPARE(all<WebsitesElementItem>().size(), 50);
    }

    void aWebsiteDeletionThatCannotStartTouchesNothing()
    {
        addPage(3, 1);
        QVERIFY(m_fixture->save());
        day(3)->topicElement()->addRecordNamed(QStringLiteral("Unsaved"));
        FailingSave{1}.installOn(context());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot save because")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to save before changing website items")));
        m_controller->deleteWebsiteItems(all<WebsitesElementItem>());
        QVERIFY(context().hasChanges());
        QCOMPARE(all<WebsitesElementItem>().size(), 1);
        QCOMPARE(names(Names::Topics, 3), QStringList{QStringLiteral("Unsaved")});
        QVERIFY(!manager().canUndo());
    }

    void deletingOnePageReportsNoProgressYet()
    {
        addPage(3, 1);
        RecordingDelegate delegate;
        m_controller->deleteWebsiteItems(all<WebsitesElementItem>(), &delegate);
        QCOMPARE(delegate.websites, (QList<float>{0.0f, 0.0f}));
    }

    // What is gone by the time of the undo is skipped; the rest comes back.
    void undoSkipsWhatIsGone()
    {
        addMail(3, QStringLiteral("<kept@x>"), QByteArray("k"), {});
        addMail(3, QStringLiteral("<gone@x>"), QByteArray("g"), {});
        WebsitesElementItem* page = addPage(3, 7);
        QVERIFY(m_fixture->save());
        QVERIFY(m_controller->deleteEmails(all<MailElementItem>()));
        m_controller->deleteWebsiteItems({page});
        endEvent();
        context().deleteObject(mailWithID(QStringLiteral("<gone@x>")));
        context().deleteObject(domainNamed(QStringLiteral("example.org")));
        reload();

        manager().undo();
        reload();
        QCOMPARE(all<MailElementItem>().size(), 1);
        QVERIFY(!mailWithID(QStringLiteral("<kept@x>"))->deletedByUser());
        QCOMPARE(mailWithID(QStringLiteral("<kept@x>"))->file()->readData(), QByteArray("k"));
        QCOMPARE(pageUrls(), QStringList{QStringLiteral("https://example.org/page/7")});
        QVERIFY(!all<WebsitesElementItem>().first()->domain());
        manager().redo();
        reload();
        QVERIFY(mailWithID(QStringLiteral("<kept@x>"))->deletedByUser());
        QVERIFY(pageUrls().isEmpty());
    }

    void deletedArticlesStayMarked()
    {
        addArticle(3, QStringLiteral("n1"));
        addArticle(3, QStringLiteral("n2"));
        addArticle(4, QStringLiteral("n3"));
        QVERIFY(m_fixture->save());
        m_controller->deleteNewsItems(matching<NewsElementItem>(QStringLiteral("internalId!=%@"), QStringLiteral("n2")));
        endEvent();
        reload();
        QCOMPARE(all<NewsElementItem>().size(), 3);
        QCOMPARE(deletedArticles(), (QStringList{QStringLiteral("n1"), QStringLiteral("n3")}));
        QVERIFY(!day(3)->newsElement()->isEmpty());
        for (int round = 0; round < 2; ++round) {
            manager().undo();
            reload();
            QVERIFY(deletedArticles().isEmpty());
            manager().redo();
            reload();
            QCOMPARE(deletedArticles(), (QStringList{QStringLiteral("n1"), QStringLiteral("n3")}));
        }
    }

    // One user action that touches mails, articles and topics at once undoes as one step.
    void oneActionUndoesAsOneStep()
    {
        addMail(3, QStringLiteral("<one@x>"), QByteArray("m1"), {});
        addMail(4, QStringLiteral("<two@x>"), QByteArray("m2"), {});
        addArticle(3, QStringLiteral("n1"));
        addArticle(4, QStringLiteral("n2"));
        QVERIFY(m_fixture->save());

        QVERIFY(m_controller->deleteEmails(all<MailElementItem>()));
        m_controller->deleteNewsItems(all<NewsElementItem>());
        changeNames(Names::Topics, 3, {QStringLiteral("Cleanup")}, {});
        endEvent();
        reload();
        QCOMPARE(matching<MailElementItem>(QStringLiteral("deletedByUser=%@"), true).size(), 2);
        QCOMPARE(deletedArticles().size(), 2);

        manager().undo();
        QVERIFY(!manager().canUndo());
        reload();
        QVERIFY(matching<MailElementItem>(QStringLiteral("deletedByUser=%@"), true).isEmpty());
        QVERIFY(deletedArticles().isEmpty());
        QVERIFY(names(Names::Topics, 3).isEmpty());
        QCOMPARE(all<MailFile>().size(), 2);

        manager().redo();
        QVERIFY(!manager().canRedo());
        reload();
        QCOMPARE(matching<MailElementItem>(QStringLiteral("deletedByUser=%@"), true).size(), 2);
        QCOMPARE(deletedArticles().size(), 2);
        QCOMPARE(names(Names::Topics, 3), QStringList{QStringLiteral("Cleanup")});
    }
};

LORVENDALE_TEST_MAIN(DiaryUndoTest)
#include "tst_diaryundo.moc"
