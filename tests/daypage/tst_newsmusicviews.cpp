#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "Core/elementsettings/MusicConfiguration.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/music/MusicPageViewController.h"
#include "MacOS/daypage/news/NewsElementViewController.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/appkit/UndoManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QTest>

using namespace daypagetest;

// The news and the music of a day.
class NewsMusicViewsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListDayFixture> m_fixture;

    NewsElementItem* addArticle(const QString& title, const QString& url)
    {
        NewsElementItem* item = NewsElementItem::insert(&m_fixture->context());
        item->setInternalId(title);
        item->setTitle(title);
        item->setUrl(url);
        item->setDate(m_fixture->date().addSecs(9 * 3600));
        item->setElement(m_fixture->shownDay()->newsElement());
        return item;
    }

    MusicElementItem* addSong(const QString& song, qint64 seconds)
    {
        MusicElementItem* item = MusicElementItem::insert(&m_fixture->context());
        item->setSongID(song);
        item->setSong(song);
        item->setInterpret(QStringLiteral("Band"));
        item->setDuration(seconds);
        item->setElement(m_fixture->shownDay()->musicElement());
        return item;
    }

    MusicConfiguration* musicConfiguration() const
    {
        return qobject_cast<MusicConfiguration*>(ElementInfo::elementInfoForElementClass(&MusicElement::staticEntityClass())->configuration());
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry::shared().registerClass<NewsElementViewController>();
        foundation::ClassRegistry::shared().registerClass<MusicPageViewController>();
    }

    void init()
    {
        m_fixture = std::make_unique<ListDayFixture>(day(2022, 7, 1));
        musicConfiguration()->setMinimumSeconds(10);
    }

    void cleanup()
    {
        m_fixture.reset();
    }

    void songsShorterThanTheMinimumAreNotListed()
    {
        addSong(QStringLiteral("Nine"), 9);
        addSong(QStringLiteral("Ten"), 10);
        addSong(QStringLiteral("Sixty"), 60);
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(QStringLiteral("MusicPageViewController"), m_fixture->shownDay()->musicElement());
        auto* view = shown.controller<MusicPageViewController>();
        QCOMPARE(view->arrayController()->arrangedObjects().size(), 2);
        QCOMPARE(view->summaryLine(), QStringLiteral("2"));
        QCOMPARE(view->visibleView(), view->dataView());

        // Raising the setting hides rows at once, down to the empty view.
        musicConfiguration()->setMinimumSeconds(30);
        QCOMPARE(view->arrayController()->arrangedObjects().size(), 1);
        musicConfiguration()->setMinimumSeconds(61);
        QCOMPARE(view->arrayController()->arrangedObjects().size(), 0);
        QCOMPARE(view->visibleView(), view->emptyView());
        QVERIFY(!m_fixture->shownDay()->musicElement()->isEmpty());
    }

    void deletingSongsSavesAndRemovesThem()
    {
        addSong(QStringLiteral("Gone"), 100);
        addSong(QStringLiteral("Kept"), 100);
        ShownElementView shown(QStringLiteral("MusicPageViewController"), m_fixture->shownDay()->musicElement());
        auto* view = shown.controller<MusicPageViewController>();
        view->arrayController()->setSelectionIndex(0);
        view->deleteSelectedItems();
        QPushButton* confirm = sheetButton(shown.window(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(view->arrayController()->arrangedObjects().size(), 1);
        QVERIFY(!m_fixture->context().hasChanges());
        QCOMPARE(m_fixture->shownDay()->musicElement()->items().size(), 1);
        QCOMPARE(m_fixture->shownDay()->musicElement()->items().first()->song(), QStringLiteral("Kept"));
    }

    void songsStayWhenTheStoreCannotBeSavedBeforeOrAfter_data()
    {
        QTest::addColumn<int>("failingSave");
        QTest::addColumn<QString>("logged");
        QTest::newRow("before") << 1 << QStringLiteral("unable to save before deleting music items");
        QTest::newRow("after") << 2 << QStringLiteral("unable to save after deleting music items");
    }

    void songsStayWhenTheStoreCannotBeSavedBeforeOrAfter()
    {
        QFETCH(int, failingSave);
        QFETCH(QString, logged);
        addSong(QStringLiteral("Kept"), 100);
        ShownElementView shown(QStringLiteral("MusicPageViewController"), m_fixture->shownDay()->musicElement());
        auto* view = shown.controller<MusicPageViewController>();
        auto saves = std::make_shared<int>(0);
        m_fixture->context().setEditorCommitHook([saves, failingSave] { return ++*saves != failingSave; });
        testsupport::LogWatch log(logged);
        view->arrayController()->setSelectionIndex(0);
        view->deleteSelectedItemsWithoutWarning();
        m_fixture->context().setEditorCommitHook({});
        QVERIFY(log.seen());
        QCOMPARE(m_fixture->shownDay()->musicElement()->items().size(), 1);
        QCOMPARE(view->arrayController()->arrangedObjects().size(), 1);
    }

    void durationsReadInWords_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("zero") << QVariant(0) << QString();
        QTest::newRow("3 s") << QVariant(3) << QStringLiteral("3 s");
        QTest::newRow("75 s") << QVariant(75) << QStringLiteral("1 min, 15 s");
        QTest::newRow("3700 s") << QVariant(3700) << QStringLiteral("1 h, 1 min");
        QTest::newRow("a day and more") << QVariant(90000) << QStringLiteral("25 h, 0 min");
    }

    void durationsReadInWords()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QString, text);
        QCOMPARE(MailPageDurationTableColumnValueTransformer().transformedValue(seconds).toString(), text);
    }

    void deletedArticlesHideAndComeBackWithUndo()
    {
        addArticle(QStringLiteral("First"), QStringLiteral("https://news.example.org/1"));
        addArticle(QStringLiteral("Second"), QStringLiteral("https://news.example.org/2"));
        QVERIFY(m_fixture->context().save());
        ShownElementView shown(QStringLiteral("NewsElementViewController"), m_fixture->shownDay()->newsElement());
        auto* view = shown.controller<NewsElementViewController>();
        QCOMPARE(view->visibleView(), view->dataView());
        view->arrayController()->setSelectionIndexes({0, 1});
        view->newsTableView()->setFocus();
        QTest::keyClick(view->newsTableView(), Qt::Key_Delete);
        QPushButton* confirm = sheetButton(shown.window(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(view->arrayController()->arrangedObjects().size(), 0);
        QCOMPARE(m_fixture->shownDay()->newsElement()->items().size(), 2);

        auto* undo = qobject_cast<UndoController*>(m_fixture->diary()->undoController());
        QTRY_VERIFY(undo->undoManager()->canUndo());
        undo->undoManager()->undo();
        QTRY_COMPARE(view->arrayController()->arrangedObjects().size(), 2);
    }

    void articlesOpenInTheBrowserOnlyByHttp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://news.example.org/a") << true;
        QTest::newRow("http") << QStringLiteral("http://news.example.org/a") << true;
        QTest::newRow("no address") << QString() << false;
        QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("another program") << QStringLiteral("ssh://host.example.org") << false;
    }

    void articlesOpenInTheBrowserOnlyByHttp()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        NewsElementItem* item = addArticle(QStringLiteral("Article"), address);
        QCOMPARE(NewsElementItemMacOSURLOpener::openURL(item), opened);
        QCOMPARE(m_fixture->workspace().opened.size(), opened ? 1 : 0);
    }
};

LORVENDALE_TEST_MAIN(NewsMusicViewsTest)
#include "tst_newsmusicviews.moc"
