#include "SidebarFixture.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewItemRows.h"
#include "MacOS/search/sidebar/SelectionViewResizeImageView.h"
#include "MacOS/search/sidebar/SelectionViewSplitView.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/Context.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace sidebartest;

namespace {

const QString dateKey = QStringLiteral("Date");

// What a sidebar publishes, in words a test can compare.
QString shown(const ViewDescriptor::Pointer& descriptor)
{
    if (!descriptor)
        return QStringLiteral("nothing");
    auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    QString text = descriptor->viewControllerClassName();
    const QVariant date = descriptor->stateValue(dateKey);
    if (date.isValid())
        text += QLatin1Char(' ') + date.toDateTime().toString(Qt::ISODate);
    if (auto* search = dynamic_cast<PredicateSearch*>(managed ? managed->object() : nullptr))
        text += QLatin1Char(' ') + search->title();
    if (auto* diagram = dynamic_cast<Diagram*>(managed ? managed->object() : nullptr))
        text += QLatin1Char(' ') + diagram->title();
    return text;
}

QString dayPage(const QDateTime& date)
{
    return QStringLiteral("DayViewController ") + date.toString(Qt::ISODate);
}

// The indexes of the diary's searches, in the order of their titles.
QMap<QString, qint64> searchIndexes(Diary* diary)
{
    QMap<QString, qint64> indexes;
    for (store::ManagedObject* object : diary->toMany(QStringLiteral("searches"))) {
        auto* search = static_cast<PredicateSearch*>(object);
        indexes.insert(search->title(), search->index().value_or(-1));
    }
    return indexes;
}

void setShowCurrentDayAtStartup(const QVariant& value)
{
    ConfigurationNode(QStringLiteral("General")).setValue(value, SelectionViewController::showCurrentDayAtStartupKey);
}

} // namespace

class SelectionViewControllerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;
    ConfigurationNode m_node{SelectionViewController::configurationKey};

    std::unique_ptr<SelectionViewController> makeSidebar()
    {
        auto controller = std::make_unique<SelectionViewController>();
        if (!controller->initWithDatabase(&m_fixture->database()))
            return nullptr;
        controller->view()->resize(220, 700);
        controller->view()->show();
        return controller;
    }

    QPoint centreOfRow(SelectionViewController& controller, int row)
    {
        SelectionViewTable* table = controller.tableView();
        return table->visualRect(table->model()->index(row, 0)).center();
    }

    void click(SelectionViewController& controller, int row)
    {
        QTest::mouseClick(controller.tableView()->viewport(), Qt::LeftButton, {}, centreOfRow(controller, row));
    }

    int rowOf(const SelectionViewController& controller, const QString& title)
    {
        return int(rowTitles(controller).indexOf(title));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<SidebarFixture>();
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void init()
    {
        m_fixture->empty();
        m_node.setValue(QVariant(), SelectionViewController::selectionKey);
        m_node.setValue(QVariant(), SelectionViewController::calendarHeightKey);
        setShowCurrentDayAtStartup(false);
        foundation::UserDefaults::standard().remove(SelectionViewController::enterTextForCurrentDayKey);
    }

    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void theThreeGroupsAreAlwaysShownWithTheirItemsInOrder()
    {
        {
            auto sidebar = makeSidebar();
            QCOMPARE(rowTitles(*sidebar), (QStringList{QStringLiteral("DIAGRAMS"), QStringLiteral("SEARCHES"), QStringLiteral("BOOKMARKS")}));
            QVERIFY(!sidebar->rowRange(SelectionViewController::Group::Searches).first);
            sidebar->dispose();
        }
        m_fixture->addSearch(QStringLiteral("Second"), 1);
        m_fixture->addSearch(QStringLiteral("First"), 0);
        m_fixture->addSearch(QStringLiteral("Quick"), 2, true);
        m_fixture->addBookmark(day(2022, 1, 1), QStringLiteral("New year"), 0);
        m_fixture->addDiagram(QStringLiteral("Topics"), 0);
        m_fixture->save();
        auto sidebar = makeSidebar();
        QCOMPARE(rowTitles(*sidebar), (QStringList{QStringLiteral("DIAGRAMS"), QStringLiteral("Topics"), QStringLiteral("SEARCHES"),
                                                   QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("BOOKMARKS"),
                                                   QStringLiteral("New year")}));
        QCOMPARE(sidebar->rowRange(SelectionViewController::Group::Searches).first, std::optional<int>(3));
        QCOMPARE(sidebar->rowRange(SelectionViewController::Group::Searches).last, std::optional<int>(4));
        QCOMPARE(sidebar->heightOfRow(0), 22.0f);
        QCOMPARE(sidebar->heightOfRow(1), 18.0f);
        QCOMPARE(sidebar->tableView()->model()->index(0, 0).data(Qt::ToolTipRole).toString().isEmpty(), false);

        // The rows follow the lists: a new search, the quick search kept, a search renumbered.
        PredicateSearch* third = m_fixture->addSearch(QStringLiteral("Third"), 3);
        QCOMPARE(rowOf(*sidebar, QStringLiteral("Third")), 5);
        for (store::ManagedObject* object : m_fixture->diary()->toMany(QStringLiteral("searches"))) {
            auto* search = static_cast<PredicateSearch*>(object);
            if (search->title() == QStringLiteral("Quick"))
                search->setTemporary(false);
        }
        QCOMPARE(rowOf(*sidebar, QStringLiteral("Quick")), 5);
        third->setIndex(-1);
        QCOMPARE(rowOf(*sidebar, QStringLiteral("Third")), 3);
        sidebar->dispose();
    }

    // Each user action changes what the main window shows once: a day, a row, a title row.
    void eachChangeOfTheSelectionIsAnnouncedOnce()
    {
        m_fixture->addSearch(QStringLiteral("Trips"), 0);
        m_fixture->addBookmark(day(2021, 8, 9), QStringLiteral("Wedding"), 0);
        m_fixture->save();
        auto sidebar = makeSidebar();
        int handled = 0;
        sidebar->setSelectedViewDescriptorHandler([&handled] { ++handled; });
        QSignalSpy changes(sidebar.get(), &SelectionViewController::selectedViewDescriptorChanged);

        sidebar->selectDay(day(2021, 3, 4));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), dayPage(day(2021, 3, 4)));
        QCOMPARE(sidebar->selectedViewDescriptor()->viewControllerClassName(), QStringLiteral("DayViewController"));

        // The same day again changes nothing.
        sidebar->selectDay(day(2021, 3, 4));
        QCOMPARE(changes.count(), 1);

        click(*sidebar, rowOf(*sidebar, QStringLiteral("Trips")));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController Trips"));
        QVERIFY(!sidebar->calendarFlow()->selectedDay().isValid());
        QVERIFY(sidebar->selectedSearchRow());
        QVERIFY(!sidebar->selectedBookmarkRow());

        // Title rows cannot be selected; clicking one, or below the last row, keeps the selection.
        QVERIFY(!sidebar->tableViewShouldSelectRow(rowOf(*sidebar, QStringLiteral("BOOKMARKS"))));
        click(*sidebar, rowOf(*sidebar, QStringLiteral("BOOKMARKS")));
        QTest::mouseClick(sidebar->tableView()->viewport(), Qt::LeftButton, {}, QPoint(50, sidebar->tableView()->viewport()->height() - 5));
        QCOMPARE(changes.count(), 2);
        QVERIFY(sidebar->selectedSearchRow());

        click(*sidebar, rowOf(*sidebar, QStringLiteral("Wedding")));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), dayPage(day(2021, 8, 9)));
        QVERIFY(sidebar->selectedBookmarkRow());

        sidebar->selectDay(day(2021, 3, 5));
        QCOMPARE(changes.count(), 4);
        QCOMPARE(sidebar->tableView()->selectedRow(), -1);
        QVERIFY(!sidebar->selectedRow());
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), dayPage(day(2021, 3, 5)));

        sidebar->removeSelection();
        QCOMPARE(changes.count(), 5);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("nothing"));
        QCOMPARE(handled, changes.count());
        sidebar->dispose();
    }

    // A right click selects the item under the mouse before its menu opens; on a title row, or
    // below the last row, it keeps the selection and offers the add menu.
    void aRightClickSelectsTheItemUnderTheMouseFirst()
    {
        m_fixture->addSearch(QStringLiteral("Trips"), 0);
        m_fixture->addBookmark(day(2021, 8, 9), QStringLiteral("Wedding"), 0);
        m_fixture->save();
        auto sidebar = makeSidebar();
        sidebar->selectDay(day(2021, 3, 4));
        QSignalSpy changes(sidebar.get(), &SelectionViewController::selectedViewDescriptorChanged);
        auto rightClick = [&](const QPoint& point) {
            QWidget* viewport = sidebar->tableView()->viewport();
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
            QCoreApplication::sendEvent(viewport, &event);
        };

        rightClick(centreOfRow(*sidebar, rowOf(*sidebar, QStringLiteral("Trips"))));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController Trips"));
        QMenu* searchMenu = sidebar->tableViewMenuForRow(rowOf(*sidebar, QStringLiteral("Trips")));

        rightClick(centreOfRow(*sidebar, rowOf(*sidebar, QStringLiteral("BOOKMARKS"))));
        rightClick(QPoint(40, sidebar->tableView()->viewport()->height() - 4));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController Trips"));
        QMenu* addMenu = sidebar->tableViewMenuForRow(-1);
        QCOMPARE(sidebar->tableViewMenuForRow(rowOf(*sidebar, QStringLiteral("BOOKMARKS"))), addMenu);
        const QSet<QMenu*> menus{searchMenu, addMenu, sidebar->tableViewMenuForRow(rowOf(*sidebar, QStringLiteral("Wedding")))};
        QCOMPARE(menus.size(), 3);
        sidebar->dispose();
    }

    void theSelectedItemOutlivesRenamingAndReorderingButNotItsDeletion()
    {
        PredicateSearch* first = m_fixture->addSearch(QStringLiteral("A"), 0);
        PredicateSearch* second = m_fixture->addSearch(QStringLiteral("B"), 1);
        m_fixture->save();
        auto sidebar = makeSidebar();
        click(*sidebar, rowOf(*sidebar, QStringLiteral("B")));
        QSignalSpy changes(sidebar.get(), &SelectionViewController::selectedViewDescriptorChanged);

        second->setTitle(QStringLiteral("B renamed"));
        first->setIndex(5);
        QCOMPARE(rowTitles(*sidebar).mid(2, 2), (QStringList{QStringLiteral("B renamed"), QStringLiteral("A")}));
        QCOMPARE(sidebar->tableView()->selectedRow(), rowOf(*sidebar, QStringLiteral("B renamed")));
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController B renamed"));
        QCOMPARE(changes.count(), 0);

        m_fixture->context().deleteObject(second);
        m_fixture->context().processPendingChanges();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("nothing"));
        QCOMPARE(rowTitles(*sidebar).mid(2), (QStringList{QStringLiteral("A"), QStringLiteral("BOOKMARKS")}));

        // While a day is selected a rebuild leaves the day selected.
        sidebar->selectDay(day(2020, 1, 2));
        m_fixture->addSearch(QStringLiteral("C"), 9);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), dayPage(day(2020, 1, 2)));
        sidebar->dispose();
        m_fixture->save();
    }

    void aSelectedSearchFollowsTheNotifications()
    {
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Kept"), 0);
        m_fixture->save();
        auto sidebar = makeSidebar();
        sidebar->selectDay(day(2020, 5, 6));
        foundation::NotificationCenter::defaultCenter().post(SelectionViewController::searchSelectNotificationName,
                                                             static_cast<store::ManagedObject*>(search));
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController Kept"));
        sidebar->dispose();
        // A disposed sidebar no longer listens.
        foundation::NotificationCenter::defaultCenter().post(SelectionViewController::searchSelectNotificationName,
                                                             static_cast<store::ManagedObject*>(search));
        QVERIFY(!sidebar->selectedRow());
    }

    void theStartUpSelection_data()
    {
        QTest::addColumn<QVariant>("showCurrentDay");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enterText");
        QTest::addColumn<QString>("expected");
        const QString today = dayPage(DateAdditions::currentDiaryDateWithZeroTime());
        QTest::newRow("today page wanted, search stored") << QVariant(true) << QStringLiteral("search") << false << today;
        QTest::newRow("no preference, search stored") << QVariant() << QStringLiteral("search") << false << today;
        QTest::newRow("stored search") << QVariant(false) << QStringLiteral("search") << false << QStringLiteral("SearchViewController Saved");
        QTest::newRow("stored search, started to write") << QVariant(false) << QStringLiteral("search") << true << today;
        QTest::newRow("stored date") << QVariant(false) << QStringLiteral("date") << false << dayPage(day(2019, 12, 24));
        QTest::newRow("stored bookmark") << QVariant(false) << QStringLiteral("bookmark") << false << dayPage(day(2018, 1, 1));
        QTest::newRow("stored deleted search") << QVariant(false) << QStringLiteral("deleted") << false << today;
        QTest::newRow("stored number") << QVariant(false) << QStringLiteral("number") << false << today;
        QTest::newRow("nothing stored") << QVariant(false) << QString() << false << today;
    }

    void theStartUpSelection()
    {
        QFETCH(QVariant, showCurrentDay);
        QFETCH(QString, stored);
        QFETCH(bool, enterText);
        QFETCH(QString, expected);
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Saved"), 0);
        PredicateSearch* gone = m_fixture->addSearch(QStringLiteral("Gone"), 1);
        m_fixture->addBookmark(day(2018, 1, 1), QStringLiteral("First"), 0);
        m_fixture->addBookmark(day(2018, 2, 2), QStringLiteral("Second"), 1);
        m_fixture->save();
        const QString goneAddress = gone->objectID().uriRepresentation().toString();
        m_fixture->context().deleteObject(gone);
        m_fixture->save();
        const QVariantMap values{{QStringLiteral("search"), search->objectID().uriRepresentation().toString()},
                                 {QStringLiteral("date"), day(2019, 12, 24)},
                                 {QStringLiteral("bookmark"), m_fixture->diary()->objectID().uriRepresentation().toString()},
                                 {QStringLiteral("deleted"), goneAddress},
                                 {QStringLiteral("number"), 42}};
        m_node.setValue(values.value(stored), SelectionViewController::selectionKey);
        setShowCurrentDayAtStartup(showCurrentDay);
        if (enterText)
            foundation::UserDefaults::standard().setValue(SelectionViewController::enterTextForCurrentDayKey, true);

        auto sidebar = makeSidebar();
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), expected);
        sidebar->dispose();
    }

    // The quick search brings back the selection it replaced, whatever the start-up rule says.
    void aRestoredSelectionIgnoresTheStartUpRule()
    {
        m_fixture->addSearch(QStringLiteral("Saved"), 0);
        m_fixture->save();
        setShowCurrentDayAtStartup(true);
        auto sidebar = makeSidebar();
        click(*sidebar, rowOf(*sidebar, QStringLiteral("Saved")));
        sidebar->saveSelection();
        sidebar->removeSelection();
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("nothing"));
        sidebar->restoreSelection();
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController Saved"));
        sidebar->loadSelection();
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), dayPage(DateAdditions::currentDiaryDateWithZeroTime()));
        sidebar->dispose();
    }

    void theSelectionSurvivesARestart_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::newRow("search") << QStringLiteral("Holidays");
        QTest::newRow("diagram") << QStringLiteral("Moods");
        QTest::newRow("day") << QString();
    }

    void theSelectionSurvivesARestart()
    {
        QFETCH(QString, selected);
        m_fixture->addSearch(QStringLiteral("Holidays"), 0);
        m_fixture->addSearch(QStringLiteral("Work"), 1);
        m_fixture->addDiagram(QStringLiteral("Moods"), 0);
        m_fixture->save();
        QString before;
        {
            auto sidebar = makeSidebar();
            if (selected.isEmpty())
                sidebar->selectDay(day(2017, 7, 17));
            else
                click(*sidebar, rowOf(*sidebar, selected));
            before = shown(sidebar->selectedViewDescriptor());
            sidebar->dispose();
        }
        QVERIFY(before != QStringLiteral("nothing"));
        m_fixture->reload();
        auto sidebar = makeSidebar();
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), before);
        sidebar->dispose();
    }

    void anUnsavedItemCannotBeStoredAsTheSelection()
    {
        m_node.setValue(day(2016, 6, 6), SelectionViewController::selectionKey);
        auto sidebar = makeSidebar();
        m_fixture->addSearch(QStringLiteral("Unsaved"), 0);
        click(*sidebar, rowOf(*sidebar, QStringLiteral("Unsaved")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SelectionViewController.*unable to get object id for object")));
        sidebar->saveSelection();
        QCOMPARE(m_node.value(SelectionViewController::selectionKey).toDateTime(), day(2016, 6, 6));
        // Once saved, the search has its lasting address.
        m_fixture->save();
        sidebar->dispose();
        QCOMPARE(m_node.value(SelectionViewController::selectionKey).toString(),
                 m_fixture->diary()->toMany(QStringLiteral("searches")).first()->objectID().uriRepresentation().toString());
    }

    // Dragging a search among the searches renumbers them in the new order and saves.
    void aDraggedSearchKeepsItsNewPlaceInTheStore()
    {
        for (const QString& title : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")})
            m_fixture->addSearch(title, title.toInt() * 10);
        m_fixture->addBookmark(day(2015, 1, 1), QStringLiteral("Mark"), 0);
        m_fixture->save();
        auto sidebar = makeSidebar();
        click(*sidebar, rowOf(*sidebar, QStringLiteral("2")));
        QSignalSpy changes(sidebar.get(), &SelectionViewController::selectedViewDescriptorChanged);

        QVERIFY(dragRow(*sidebar, rowOf(*sidebar, QStringLiteral("2")), rowOf(*sidebar, QStringLiteral("4")) + 1));
        QCOMPARE(rowTitles(*sidebar).mid(2, 4), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2")}));
        QVERIFY(!m_fixture->context().hasChanges());
        const QMap<QString, qint64> expected{{QStringLiteral("1"), 0}, {QStringLiteral("3"), 1}, {QStringLiteral("4"), 2}, {QStringLiteral("2"), 3}};
        QCOMPARE(searchIndexes(m_fixture->diary()), expected);
        QCOMPARE(shown(sidebar->selectedViewDescriptor()), QStringLiteral("SearchViewController 2"));
        QCOMPARE(changes.count(), 0);

        // Onto its own place: nothing moves, the numbers stay 0 to 3.
        QVERIFY(dragRow(*sidebar, rowOf(*sidebar, QStringLiteral("3")), rowOf(*sidebar, QStringLiteral("3"))));
        QCOMPARE(searchIndexes(m_fixture->diary()), expected);

        // Among the bookmarks, onto the searches' title row or above it, a search is refused.
        const QStringList refusedTargets = {QStringLiteral("Mark"), QStringLiteral("SEARCHES"), QStringLiteral("DIAGRAMS")};
        for (const QString& target : refusedTargets)
            QVERIFY2(!dragRow(*sidebar, rowOf(*sidebar, QStringLiteral("1")), rowOf(*sidebar, target)), qPrintable(target));
        QVERIFY(!dragRow(*sidebar, rowOf(*sidebar, QStringLiteral("1")), sidebar->numberOfRows()));
        // Title rows are not dragged, and neither are two rows at once.
        SelectionViewTableModel* model = sidebar->tableView()->tableModel();
        QVERIFY(!model->mimeData({model->index(rowOf(*sidebar, QStringLiteral("SEARCHES")), 0)}));
        QVERIFY(!model->mimeData({model->index(3, 0), model->index(4, 0)}));
        QCOMPARE(searchIndexes(m_fixture->diary()), expected);
        sidebar->dispose();

        m_fixture->reload();
        auto restarted = makeSidebar();
        QCOMPARE(rowTitles(*restarted).mid(2, 4), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2")}));
        restarted->dispose();
    }

    // Letting go of the divider snaps the calendar pane to whole calendars.
    void theCalendarPaneSnapsToWholeCalendars_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("snapped");
        QTest::newRow("230") << 230 << 160;
        QTest::newRow("250") << 250 << 320;
        QTest::newRow("400") << 400 << 480;
        QTest::newRow("479") << 479 << 480;
    }

    void theCalendarPaneSnapsToWholeCalendars()
    {
        QFETCH(int, dragged);
        QFETCH(int, snapped);
        auto sidebar = makeSidebar();
        QWidget* calendars = sidebar->calendarFlow()->view();
        sidebar->splitView()->setPositionOfDivider(dragged);
        QTRY_COMPARE(calendars->height(), dragged);
        QSplitterHandle* divider = sidebar->splitView()->handle(1);
        QTest::mousePress(divider, Qt::LeftButton, {}, divider->rect().center());
        QTest::mouseRelease(divider, Qt::LeftButton, {}, divider->rect().center());
        QTRY_COMPARE(calendars->height(), snapped);
        sidebar->dispose();
    }

    void theCalendarHeightIsKeptAndStaysWithinItsLimits_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("height");
        QTest::newRow("absent") << QVariant() << 160;
        QTest::newRow("zero") << QVariant(0.0f) << 160;
        QTest::newRow("text") << QVariant(QStringLiteral("300")) << 160;
        QTest::newRow("stored, not snapped") << QVariant(250.0f) << 250;
        QTest::newRow("too high") << QVariant(900.0f) << 480;
    }

    void theCalendarHeightIsKeptAndStaysWithinItsLimits()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, height);
        m_node.setValue(stored, SelectionViewController::calendarHeightKey);
        auto sidebar = makeSidebar();
        QWidget* calendars = sidebar->calendarFlow()->view();
        QTRY_COMPARE(calendars->height(), height);
        // As many calendars as the pane holds, and one above it.
        const qsizetype calendarCount = height / 160 + 1;
        QCOMPARE(sidebar->calendarFlow()->monthCalendarControllers().size(), calendarCount);
        // A taller sidebar gives all the room to the table.
        const int table = sidebar->tableView()->height();
        sidebar->view()->resize(220, 900);
        QTRY_COMPARE(sidebar->tableView()->height(), table + 200);
        QCOMPARE(calendars->height(), height);
        QCOMPARE(sidebar->calendarFlow()->monthCalendarControllers().size(), calendarCount);
        sidebar->splitView()->setPositionOfDivider(100);
        QCOMPARE(calendars->height(), 160);
        sidebar->splitView()->setPositionOfDivider(300);
        sidebar->dispose();
        QCOMPARE(m_node.value(SelectionViewController::calendarHeightKey).toFloat(), 300.0f);
    }

    // The grip drags only a split view around the sidebar, never the sidebar's own.
    void theGripOfASidebarOutsideASplitViewMovesNothing()
    {
        auto sidebar = makeSidebar();
        auto* grip = sidebar->view()->findChild<SelectionViewResizeImageView*>();
        QVERIFY(grip);
        QWidget* calendars = sidebar->calendarFlow()->view();
        QTRY_COMPARE(calendars->height(), 160);
        const QList<int> sizes = sidebar->splitView()->sizes();
        testsupport::sendMouse(grip, QEvent::MouseButtonPress, QPointF(5, 5));
        QVERIFY(!grip->splitView());
        testsupport::sendMouse(grip, QEvent::MouseMove, QPointF(5, 200));
        testsupport::sendMouse(grip, QEvent::MouseMove, QPointF(200, 5));
        testsupport::sendMouse(grip, QEvent::MouseButtonRelease, QPointF(200, 5));
        QCOMPARE(sidebar->splitView()->sizes(), sizes);
        sidebar->dispose();
    }
};

LORVENDALE_TEST_MAIN(SelectionViewControllerTest)
#include "tst_selectionviewcontroller.moc"
