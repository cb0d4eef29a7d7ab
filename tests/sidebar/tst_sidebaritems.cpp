#include "SidebarFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/sidebar/DiagramSheetEditing.h"
#include "MacOS/search/sidebar/SelectionViewBookmarkEditSheetController.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewItemRows.h"
#include "MacOS/search/sidebar/SelectionViewSearchEditSheetController.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "MacOS/shell/sheets/DeleteWarningSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QMenu>
#include <QMessageBox>
#include <QTest>

using namespace sidebartest;

// Stands in for the diagrams part's sheet: OK makes a new diagram as that sheet does, or keeps
// the one it edits.
class FakeDiagramSheet : public SheetViewController, public DiagramSheetEditing {
    Q_OBJECT
public:
    Q_INVOKABLE FakeDiagramSheet() { last = this; }

    bool initWithDiary(Diary* diary, Diagram* diagram) override
    {
        m_diary = diary;
        m_diagram = diagram;
        edited = diagram;
        return diary != nullptr;
    }
    Diagram* diagram() const override { return m_diagram; }

    void confirm(const QString& title)
    {
        if (!m_diagram) {
            m_diagram = Diagram::insert(m_diary->managedObjectContext());
            m_diagram->setType(Diagram::Bar);
            m_diagram->setData(Diagram::Feeling);
            m_diagram->setPeriodType(0);
            m_diagram->setDiary(m_diary);
        }
        m_diagram->setTitle(title);
        closeSheet(1);
    }
    void cancel() { closeSheet(0); }

    Diagram* edited = nullptr;
    static inline QPointer<FakeDiagramSheet> last;

protected:
    QWidget* loadView() override { return new QWidget; }

private:
    Diary* m_diary = nullptr;
    Diagram* m_diagram = nullptr;
};

// Making, renaming, editing, duplicating and deleting the sidebar's searches, bookmarks and
// diagrams, with the bar below the table.
class SidebarItemsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;
    std::unique_ptr<SelectionViewController> m_sidebar;
    int m_beeps = 0;

    SelectionViewController& sidebar() { return *m_sidebar; }
    void makeSidebar()
    {
        m_sidebar = std::make_unique<SelectionViewController>();
        QVERIFY(m_sidebar->initWithDatabase(&m_fixture->database()));
        m_sidebar->view()->resize(220, 700);
        m_sidebar->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sidebar->view()));
    }
    int rowOf(const QString& title) { return int(rowTitles(sidebar()).indexOf(title)); }
    QStringList titlesOf(SelectionViewController::Group group)
    {
        const SelectionViewRowRange& range = sidebar().rowRange(group);
        return range.first ? rowTitles(sidebar()).mid(*range.first, *range.last - *range.first + 1) : QStringList();
    }
    QList<qint64> indexesOf(SelectionViewController::Group group)
    {
        QList<qint64> indexes;
        const SelectionViewRowRange& range = sidebar().rowRange(group);
        for (int row = range.first.value_or(0); range.first && row <= *range.last; ++row)
            indexes.append(sidebar().rowAtIndex(row)->modelObject()->value(QStringLiteral("index")).toLongLong());
        return indexes;
    }
    template <class Sheet>
    Sheet* openSheet()
    {
        SheetViewController* sheet = nullptr;
        if (!QTest::qWaitFor([&] { return (sheet = SheetManager::currentSheetManager().innermostSheet()) != nullptr; }))
            return nullptr;
        return qobject_cast<Sheet*>(sheet);
    }
    static bool noSheetOpen()
    {
        return QTest::qWaitFor([] { return !SheetManager::currentSheetManager().innermostSheet(); });
    }
    void setDeleteWarning(bool shown)
    {
        ConfigurationNode(DeleteWarningSheet::warningsNodeKey).setValue(shown ? QVariant() : QVariant(true), DeleteWarningSheet::defaultGroup);
    }
    void pressDelete() { QTest::keyClick(sidebar().tableView(), Qt::Key_Delete); }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry::shared().registerClass(DiagramSheetEditing::className, &FakeDiagramSheet::staticMetaObject);
        appkit::setBeepHandler([this] { ++m_beeps; });
        m_fixture = std::make_unique<SidebarFixture>();
        ConfigurationNode(QStringLiteral("General")).setValue(false, SelectionViewController::showCurrentDayAtStartupKey);
    }

    void init()
    {
        m_fixture->empty();
        ConfigurationNode(SelectionViewController::configurationKey).setValue(day(2020, 5, 3), SelectionViewController::selectionKey);
        setDeleteWarning(false);
        m_beeps = 0;
    }

    void cleanup()
    {
        if (m_sidebar)
            m_sidebar->dispose();
        m_sidebar.reset();
        QVERIFY(noSheetOpen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        appkit::setBeepHandler({});
        m_fixture.reset();
    }

    // A new search is saved at once, comes last, is shown and opens for renaming; the new name
    // and a new place among the others reach the store.
    void aNewSearchIsRenamedAndReorderedAndSaved()
    {
        makeSidebar();
        sidebar().newSearch();
        QCOMPARE(titlesOf(SelectionViewController::Group::Searches), QStringList{QStringLiteral("New Search")});
        QCOMPARE(rowOf(QStringLiteral("New Search")), rowOf(QStringLiteral("SEARCHES")) + 1);
        QCOMPARE(indexesOf(SelectionViewController::Group::Searches), QList<qint64>{0});
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(sidebar().selectedSearchRow());
        auto* rename = openSheet<SelectionViewSearchEditSheetController>();
        QVERIFY(rename);
        QCOMPARE(rename->textField()->text(), QStringLiteral("New Search"));
        rename->textField()->setText(QStringLiteral("Trips"));
        rename->okButton()->click();
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Searches), QStringList{QStringLiteral("Trips")});

        // A second one comes last; cancelling its renaming keeps its name.
        sidebar().newSearch();
        rename = openSheet<SelectionViewSearchEditSheetController>();
        QVERIFY(rename);
        rename->textField()->setText(QStringLiteral("Never"));
        rename->cancelButton()->click();
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Searches), (QStringList{QStringLiteral("Trips"), QStringLiteral("New Search")}));
        QCOMPARE(indexesOf(SelectionViewController::Group::Searches), (QList<qint64>{0, 1}));

        // Renamed from the menu while it is selected; a name of blanks shows "no name".
        sidebar().editSearch();
        rename = openSheet<SelectionViewSearchEditSheetController>();
        QVERIFY(rename);
        rename->textField()->setText(QStringLiteral("  "));
        rename->okButton()->click();
        QVERIFY(noSheetOpen());
        auto* row = qobject_cast<SelectionViewSearchRow*>(sidebar().selectedSearchRow());
        QVERIFY(row->title().placeholder);
        QCOMPARE(row->title().text, QStringLiteral("no name"));

        // Dragged in front of the first: the new order and the renaming are saved together.
        QVERIFY(dragRow(sidebar(), rowOf(QStringLiteral("no name")), rowOf(QStringLiteral("Trips"))));
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(sidebar().selectedSearchRow() == sidebar().rowAtIndex(rowOf(QStringLiteral("no name"))));
        sidebar().dispose();
        m_sidebar.reset();
        m_fixture->reload();
        makeSidebar();
        QCOMPARE(titlesOf(SelectionViewController::Group::Searches), (QStringList{QStringLiteral("no name"), QStringLiteral("Trips")}));
        QCOMPARE(indexesOf(SelectionViewController::Group::Searches), (QList<qint64>{0, 1}));
    }

    // A new bookmark marks the selected day, else today, comes last and leaves the selection as
    // it is; its sheet changes its title and day.
    void bookmarksAreMadeAndEdited()
    {
        m_fixture->addSearch(QStringLiteral("Rain"), 0);
        m_fixture->save();
        makeSidebar();
        QCOMPARE(sidebar().selectedDay(), day(2020, 5, 3));
        sidebar().newBookmark();
        QVERIFY(!m_fixture->context().hasChanges());
        QCOMPARE(sidebar().selectedDay(), day(2020, 5, 3));
        const QString third = QLocale().toString(QDate(2020, 5, 3), QLocale::LongFormat);
        QCOMPARE(titlesOf(SelectionViewController::Group::Bookmarks), QStringList{third});

        sidebar().tableView()->selectRow(rowOf(QStringLiteral("Rain")));
        sidebar().newBookmark();
        const QString today = QLocale().toString(DateAdditions::currentDiaryDate().date(), QLocale::LongFormat);
        QCOMPARE(titlesOf(SelectionViewController::Group::Bookmarks), (QStringList{third, today}));
        QCOMPARE(indexesOf(SelectionViewController::Group::Bookmarks), (QList<qint64>{0, 1}));
        QVERIFY(sidebar().selectedSearchRow());

        // A double click on the selected bookmark opens its sheet.
        const int first = rowOf(third);
        sidebar().tableView()->selectRow(first);
        sidebar().doubleClick(first);
        auto* sheet = openSheet<SelectionViewBookmarkEditSheetController>();
        QVERIFY(sheet);
        QVERIFY(sheet->textField()->text().isEmpty());
        QCOMPARE(sheet->datePicker()->date(), QDate(2020, 5, 3));
        sheet->textField()->setText(QStringLiteral("Never"));
        sheet->cancelButton()->click();
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Bookmarks).first(), third);

        sidebar().editBookmark();
        sheet = openSheet<SelectionViewBookmarkEditSheetController>();
        QVERIFY(sheet);
        sheet->textField()->setText(QStringLiteral("Moving day"));
        sheet->datePicker()->setDate(QDate(2020, 6, 1));
        sheet->okButton()->click();
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Bookmarks).first(), QStringLiteral("Moving day"));
        // The page of the selected bookmark follows its new day at once.
        QCOMPARE(sidebar().selectedViewDescriptor()->stateValue(QStringLiteral("Date")).toDateTime(), day(2020, 6, 1));
    }

    // Deleting the second of three leaves the others numbered 0 and 1 in their shown order and
    // nothing selected; the Delete key, the remove button and the menus all do it.
    void deletingRenumbersTheOthers_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("how");
        for (const auto& [group, name] : {std::pair{SelectionViewController::Group::Diagrams, "diagram"},
                                          std::pair{SelectionViewController::Group::Searches, "search"},
                                          std::pair{SelectionViewController::Group::Bookmarks, "bookmark"}}) {
            for (const char* how : {"key", "button", "menu"})
                QTest::addRow("%s by %s", name, how) << int(group) << QString::fromLatin1(how);
        }
    }
    void deletingRenumbersTheOthers()
    {
        QFETCH(int, group);
        QFETCH(QString, how);
        const auto kind = SelectionViewController::Group(group);
        for (int i = 0; i < 3; ++i) {
            const QString title = QStringLiteral("Item %1").arg(i);
            // Numbers with gaps: the deletion closes them.
            if (kind == SelectionViewController::Group::Diagrams)
                m_fixture->addDiagram(title, 10 * i);
            else if (kind == SelectionViewController::Group::Searches)
                m_fixture->addSearch(title, 10 * i);
            else
                m_fixture->addBookmark(day(2020, 1, 1 + i), title, 10 * i);
        }
        m_fixture->save();
        makeSidebar();
        sidebar().tableView()->selectRow(rowOf(QStringLiteral("Item 1")));
        QVERIFY(sidebar().selectedRow());
        if (how == QStringLiteral("key")) {
            pressDelete();
        } else if (how == QStringLiteral("button")) {
            QVERIFY(sidebar().removeButtonBarItem()->enabled());
            QVERIFY(sidebar().removeButtonBarItem()->performAction());
        } else {
            QMenu* menu = sidebar().tableViewMenuForRow(rowOf(QStringLiteral("Item 1")));
            QAction* remove = nullptr;
            for (QAction* item : menu->actions()) {
                if (item->objectName().startsWith(QStringLiteral("Menu_Delete")))
                    remove = item;
            }
            QVERIFY(remove);
            remove->trigger();
        }
        QCOMPARE(titlesOf(kind), (QStringList{QStringLiteral("Item 0"), QStringLiteral("Item 2")}));
        QCOMPARE(indexesOf(kind), (QList<qint64>{0, 1}));
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(!sidebar().selectedRow());
        QVERIFY(!sidebar().selectedViewDescriptor());
        QVERIFY(!sidebar().removeButtonBarItem()->enabled());
    }

    // With the warning on, the deletion waits for the user's answer; with a day selected the
    // Delete key deletes nothing.
    void deletingAsksFirst()
    {
        setDeleteWarning(true);
        m_fixture->addSearch(QStringLiteral("Rain"), 0);
        m_fixture->save();
        makeSidebar();
        pressDelete();
        QVERIFY(noSheetOpen());

        sidebar().tableView()->selectRow(rowOf(QStringLiteral("Rain")));
        pressDelete();
        auto* warning = openSheet<DeleteWarningSheet>();
        QVERIFY(warning);
        QCOMPARE(warning->message(), QStringLiteral("Do you really want to delete the selected search?"));
        QVERIFY(!warning->showCheckbox());
        warning->buttons().at(warning->cancelButtonIndex())->click();
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Searches), QStringList{QStringLiteral("Rain")});

        pressDelete();
        warning = openSheet<DeleteWarningSheet>();
        QVERIFY(warning);
        warning->buttons().at(warning->defaultButtonIndex())->click();
        QVERIFY(noSheetOpen());
        QVERIFY(titlesOf(SelectionViewController::Group::Searches).isEmpty());
    }

    // The remove and action buttons work on the selected item, so they are enabled exactly
    // while one is; the action menu offers what the item's own menu offers.
    void theBarFollowsTheSelection()
    {
        m_fixture->addBookmark(day(2020, 2, 2), QStringLiteral("Mark"), 0);
        m_fixture->save();
        makeSidebar();
        QVERIFY(sidebar().addButtonBarItem()->enabled());
        QVERIFY(sidebar().addButtonBarItem()->menu() == sidebar().addMenu());
        QVERIFY(!sidebar().removeButtonBarItem()->enabled());
        QVERIFY(!sidebar().advancedButtonBarItem()->enabled());

        sidebar().tableView()->selectRow(rowOf(QStringLiteral("Mark")));
        QVERIFY(sidebar().removeButtonBarItem()->enabled());
        QVERIFY(sidebar().advancedButtonBarItem()->enabled());
        Q_EMIT sidebar().actionMenu()->aboutToShow();
        QCOMPARE(sidebar().actionMenu()->actions(), sidebar().bookmarkMenu()->actions());

        sidebar().selectDay(day(2020, 3, 3));
        QVERIFY(!sidebar().removeButtonBarItem()->enabled());
        QVERIFY(!sidebar().advancedButtonBarItem()->enabled());
        QVERIFY(sidebar().addButtonBarItem()->enabled());
    }

    // Duplicating B of A, B and C puts the copy right after B, shown and not yet saved; the
    // diagrams then run 0, 1, 2, 3, also when they had no index yet, as in a new diary.
    void aDuplicateComesRightAfterItsOriginal_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("indexed") << true;
        QTest::newRow("without indexes") << false;
    }
    void aDuplicateComesRightAfterItsOriginal()
    {
        QFETCH(bool, indexed);
        const QStringList titles{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        Diagram* original = nullptr;
        for (qint64 index = 0; index < titles.size(); ++index) {
            Diagram* diagram = m_fixture->addDiagram(titles.at(index), index);
            if (!indexed)
                diagram->setIndex(std::nullopt);
            if (diagram->title() == QStringLiteral("B"))
                original = diagram;
        }
        original->setSplitUnit(2);
        original->setPeriodPastUnitCount(3);
        m_fixture->save();
        makeSidebar();
        QStringList expected = titlesOf(SelectionViewController::Group::Diagrams);
        expected.insert(expected.indexOf(QStringLiteral("B")) + 1, QStringLiteral("B"));
        sidebar().tableView()->selectRow(rowOf(QStringLiteral("B")));
        sidebar().duplicateDiagram();
        QCOMPARE(titlesOf(SelectionViewController::Group::Diagrams), expected);
        QCOMPARE(indexesOf(SelectionViewController::Group::Diagrams), (QList<qint64>{0, 1, 2, 3}));
        auto* copy = static_cast<Diagram*>(sidebar().selectedDiagramRow()->modelObject());
        QVERIFY(copy != original);
        QCOMPARE(copy->index(), std::optional<qint64>(expected.indexOf(QStringLiteral("B")) + 1));
        QCOMPARE(copy->type(), original->type());
        QCOMPARE(copy->data(), original->data());
        QCOMPARE(copy->splitUnit(), std::optional<qint64>(2));
        QCOMPARE(copy->periodPastUnitCount(), std::optional<qint64>(3));
        QVERIFY(m_fixture->context().hasChanges());
    }

    // A copy that cannot be saved is taken away again and the user is told why.
    void aDuplicateThatCannotBeSavedIsDropped()
    {
        Diagram* broken = Diagram::insert(&m_fixture->context());
        broken->setTitle(QStringLiteral("Broken"));
        broken->setIndex(0);
        broken->setDiary(m_fixture->diary());
        m_fixture->context().processPendingChanges();
        makeSidebar();
        sidebar().tableView()->selectRow(rowOf(QStringLiteral("Broken")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SelectionViewController.*: error ")));
        sidebar().duplicateDiagram();
        QCOMPARE(titlesOf(SelectionViewController::Group::Diagrams), QStringList{QStringLiteral("Broken")});
        QCOMPARE(m_fixture->diary()->toMany(QStringLiteral("diagrams")).size(), 1);
        // The error is shown on the sidebar's window.
        appkit::Window* sheet = appkit::attachedSheet(sidebar().view()->window());
        QVERIFY(sheet);
        auto* box = sheet->findChild<QMessageBox*>();
        QVERIFY(box && box->text().contains(QStringLiteral("validation")));
        box->buttons().first()->click();
        QTRY_VERIFY(!appkit::attachedSheet(sidebar().view()->window()));
        m_fixture->context().deleteObject(broken);
        m_fixture->save();
    }

    // New diagrams are made in the diagrams part's sheet, one sheet at a time; confirmed, the
    // new diagram comes last and is shown; cancelled, nothing changes. A double click on a
    // diagram opens the same sheet for it.
    void diagramsAreMadeAndEditedInTheirSheet()
    {
        m_fixture->addDiagram(QStringLiteral("A"), 0);
        m_fixture->addDiagram(QStringLiteral("B"), 1);
        m_fixture->save();
        makeSidebar();
        sidebar().newDiagram();
        QVERIFY(openSheet<FakeDiagramSheet>());
        QVERIFY(!FakeDiagramSheet::last->edited);
        sidebar().newDiagram();
        QCOMPARE(m_beeps, 1);
        FakeDiagramSheet::last->cancel();
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Diagrams), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(!m_fixture->context().hasChanges());

        sidebar().newDiagram();
        QVERIFY(openSheet<FakeDiagramSheet>());
        FakeDiagramSheet::last->confirm(QStringLiteral("Moods"));
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Diagrams), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Moods")}));
        auto* made = static_cast<Diagram*>(sidebar().selectedDiagramRow()->modelObject());
        QCOMPARE(made->index(), std::optional<qint64>(2));

        const int a = rowOf(QStringLiteral("A"));
        sidebar().tableView()->selectRow(a);
        sidebar().doubleClick(a);
        QVERIFY(openSheet<FakeDiagramSheet>());
        QCOMPARE(FakeDiagramSheet::last->edited, static_cast<Diagram*>(sidebar().rowAtIndex(a)->modelObject()));
        FakeDiagramSheet::last->confirm(QStringLiteral("Always"));
        QVERIFY(noSheetOpen());
        QCOMPARE(titlesOf(SelectionViewController::Group::Diagrams).first(), QStringLiteral("Always"));
        QCOMPARE(m_beeps, 1);
    }
};

LORVENDALE_TEST_MAIN(SidebarItemsTest)
#include "tst_sidebaritems.moc"
