#pragma once

#include "SelectionViewRowDrop.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/sheets/SheetViewController.h"
#include "platform/appkit/ViewController.h"

#include <QDateTime>
#include <QMenu>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ButtonBarView;
class ConfigurationNode;
class ContainerView;
class Diagram;
class Diary;
class QMimeData;
class Search;
class SelectionViewRow;
class SelectionViewSplitView;
class SelectionViewTable;
class SelectionCalendarFlowViewController;
class SidebarObjectList;

namespace store {
class ManagedObject;
}

// The sidebar of the main window: month calendars above, a table of diagrams, searches and
// bookmarks below. Whatever is selected, a day in the calendars or one item row, is published
// as the one view descriptor the main window shows; each user action changes it once. The
// selection is kept across launches, and the rows follow the diary's lists.
class SelectionViewController : public appkit::ViewController,
                                public LoggingAdditions,
                                public SelectionSidebar,
                                public DatabaseControllerInitializable {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("SelectionViewController");
    static inline const QString selectionKey = QStringLiteral("Selection");
    static inline const QString calendarHeightKey = QStringLiteral("CalendarHeight");
    static inline const QString showCurrentDayAtStartupKey = QStringLiteral("ShowCurrentDayAtStartup");
    static inline const QString enterTextForCurrentDayKey = QStringLiteral("entertextforcurrentday");
    static inline const QString searchEditNotificationName = QStringLiteral("SearchEditNotificationName");
    static inline const QString searchSelectNotificationName = QStringLiteral("SearchSelectNotificationName");
    static constexpr float defaultCalendarHeight = 160.0f;

    // The row groups, in table order.
    enum class Group { Diagrams = 0, Searches = 1, Bookmarks = 2 };

    Q_INVOKABLE explicit SelectionViewController(QObject* parent = nullptr);
    ~SelectionViewController() override;

    // Loads the view, which builds the rows and restores the selection.
    bool initWithDatabase(DiaryDatabaseController* database) override;
    void dispose() override;

    // What the main window shows: the selected row's page, the selected day's page, or none.
    ViewDescriptor::Pointer selectedViewDescriptor() const override;
    void setSelectedViewDescriptorHandler(std::function<void()> handler) override { m_selectedViewDescriptorHandler = std::move(handler); }
    // Selects the day in the calendars and brings its month into view.
    void selectDay(const QDateTime& date) override;
    // Afterwards nothing is selected; announced once.
    void removeSelection() override;
    // At start-up: today, unless the user chose to come back to the stored selection.
    void loadSelection();
    // Brings back the stored selection whatever the start-up rule, as after a quick search.
    void restoreSelection() override;
    void saveSelection() override;

    SelectionViewRow* selectedRow() const { return m_selectedRow; }
    SelectionViewRow* selectedSearchRow() const;
    SelectionViewRow* selectedDiagramRow() const;
    SelectionViewRow* selectedBookmarkRow() const;
    QDateTime selectedDay() const { return m_selectedDay; }
    Diary* diary() const { return m_diary; }
    DiaryDatabaseController* database() const { return m_database; }

    int numberOfRows() const { return int(m_rows.size()); }
    SelectionViewRow* rowAtIndex(int index) const;
    SelectionViewTable* tableView() const;
    SelectionViewSplitView* splitView() const;
    ButtonBarView* buttonBarView() const;
    SelectionCalendarFlowViewController* calendarFlow() const { return m_calendarFlow.get(); }
    SidebarObjectList* objectList(Group group) const { return m_lists[std::size_t(group)]; }
    // The table rows of a group's items.
    const SelectionViewRowRange& rowRange(Group group) const { return m_ranges[std::size_t(group)]; }

    // Selects the row of the object; false when it has none, and then nothing is selected.
    bool selectSearch(Search* search);
    bool selectDiagram(Diagram* diagram);

    // Saved searches (SelectionViewControllerSearches.cpp): a new one is saved at once, selected
    // and opened for renaming; deleting asks first; the others keep their shown order.
    void newSearch();
    void deleteSearch();
    void deleteSearchWithoutWarning();
    void editSearch();
    // Bookmarks (SelectionViewControllerBookmarks.cpp): a new one marks the selected day, else
    // today, and is saved at once.
    void newBookmark();
    void deleteBookmark();
    void deleteBookmarkWithoutWarning();
    void editBookmark();
    // Diagrams (SelectionViewControllerDiagrams.cpp): made and changed in the diagrams part's
    // sheet; a duplicate comes right after its original.
    void newDiagram();
    void newDiagramSheetDidEnd(SheetViewController* sheet);
    SheetViewController* newDiagramSheet() const { return m_newDiagramSheet; }
    void deleteDiagram();
    void deleteDiagramWithoutWarning();
    void duplicateDiagram();
    void editDiagram();
    // The Delete keys and the remove button: the selected item, after asking.
    void deleteSelectedItem();

    // The bottom bar (SelectionViewControllerBottomBar.cpp).
    void deleteButtonClicked();
    ButtonBarItem* addButtonBarItem() const { return m_addButtonBarItem; }
    ButtonBarItem* removeButtonBarItem() const { return m_removeButtonBarItem; }
    ButtonBarItem* advancedButtonBarItem() const { return m_advancedButtonBarItem; }
    QMenu* diagramMenu() const { return m_diagramMenu; }
    QMenu* searchMenu() const { return m_searchMenu; }
    QMenu* bookmarkMenu() const { return m_bookmarkMenu; }
    QMenu* addMenu() const { return m_addMenu; }
    QMenu* actionMenu() const { return m_actionMenu; }
    // Rebuilds every row from the three lists, keeping the selected item selected.
    void updateRows();

    // Table data source and delegate.
    bool tableViewShouldSelectRow(int row) const;
    float heightOfRow(int row) const;
    bool writeRowsWithIndexes(const QList<int>& rows, QMimeData& pasteboard) const;
    bool validateDrop(const QMimeData& pasteboard, int proposedRow) const;
    bool acceptDrop(const QMimeData& pasteboard, int row);
    void tableViewSelectionDidChange();
    // The menu for a right click on the row (-1: below the last row).
    QMenu* tableViewMenuForRow(int row) const;
    // A double click on the row opens its sheet when it is the selected row.
    void doubleClick(int row);

    // The stored height of the calendar pane.
    static float calendarHeightForValue(const QVariant& value);

Q_SIGNALS:
    void selectedViewDescriptorChanged();
    void selectedRowChanged();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void awakeFromNib();
    QWidget* makeBottomBar(QWidget* root);
    void buildLists();
    void calendarFlowSelectedDayChanged();
    void announceSelectedViewDescriptorChange(const std::function<void()>& change);
    void selectRowOfObject(store::ManagedObject* object);
    void selectToday();
    void loadSelection(bool startup);
    // The group and table index of the row a drag carries; none for data of no row kind.
    struct DraggedRow {
        Group group;
        int row;
    };
    std::optional<DraggedRow> draggedRow(const QMimeData& pasteboard) const;
    void renumber(Group group, const QList<int>& order);
    void splitViewDidFinishResizing();
    void disposeRows();
    // The menus' items, each running one of the actions above.
    void fillMenus();
    // The model object of the selected row when it is of the group.
    store::ManagedObject* selectedItem(Group group) const;
    // The items the group shows, not counting the one given.
    int shownItemCount(Group group, const store::ManagedObject* excluding = nullptr) const;
    // Asks before the group's selected item is deleted (at once when the warning is off);
    // nothing happens while no item of the group is selected.
    void confirmDeletion(Group group);
    // Deletes the group's selected item, renumbers the others in their shown order and saves.
    void deleteSelectedItemWithoutWarning(Group group);
    // Opens the sheet of the group's selected item.
    void editSelectedItem(Group group);
    void startBottomBarControlling();
    void stopBottomBarControlling();
    void selectedRowChangedForBottomBar();

    DiaryDatabaseController* m_database = nullptr;
    Diary* m_diary = nullptr;
    SelectionViewRow* m_selectedRow = nullptr;
    QDateTime m_selectedDay;
    std::vector<std::unique_ptr<SelectionViewRow>> m_rows;
    std::array<SelectionViewRowRange, 3> m_ranges;
    bool m_awaked = false;
    bool m_disposed = false;
    std::unique_ptr<ConfigurationNode> m_configuration;
    std::unique_ptr<SelectionCalendarFlowViewController> m_calendarFlow;
    bool m_changingSelectedViewDescriptor = false;
    // While the rows are rebuilt, re-selecting the same item is no change of the selection.
    bool m_rebuildingRows = false;
    QPointer<SelectionViewTable> m_tableView;
    QPointer<ContainerView> m_calendarFlowViewContainer;
    QPointer<SelectionViewSplitView> m_splitView;
    QPointer<ButtonBarView> m_buttonBarView;
    QPointer<QMenu> m_diagramMenu;
    QPointer<QMenu> m_searchMenu;
    QPointer<QMenu> m_bookmarkMenu;
    QPointer<QMenu> m_addMenu;
    QPointer<QMenu> m_actionMenu;
    QPointer<SheetViewController> m_newDiagramSheet;
    QPointer<ButtonBarItem> m_addButtonBarItem;
    QPointer<ButtonBarItem> m_removeButtonBarItem;
    QPointer<ButtonBarItem> m_advancedButtonBarItem;
    QMetaObject::Connection m_bottomBarObservation;
    std::array<SidebarObjectList*, 3> m_lists{};
    std::function<void()> m_selectedViewDescriptorHandler;
};
