#include "SelectionViewController.h"

#include "DiagramSheetEditing.h"
#include "SelectionViewGroupKinds.h"
#include "SelectionViewItemRows.h"
#include "SelectionViewTable.h"
#include "SidebarObjectList.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/sheets/DeleteWarningSheet.h"
#include "platform/objectstore/Context.h"

// What the three groups share: the menus, the selected item of a group, and deleting it.

void SelectionViewController::fillMenus()
{
    auto item = [this](QMenu* menu, const char* key, void (SelectionViewController::*action)()) {
        QAction* added = menu->addAction(LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)));
        added->setObjectName(QString::fromLatin1(key));
        connect(added, &QAction::triggered, this, action);
        return added;
    };
    const bool diagramSheet = DiagramSheetEditing::isAvailable();
    item(m_diagramMenu, "Menu_EditDiagram", &SelectionViewController::editDiagram)->setEnabled(diagramSheet);
    item(m_diagramMenu, "Menu_DuplicateDiagram", &SelectionViewController::duplicateDiagram);
    m_diagramMenu->addSeparator();
    item(m_diagramMenu, "Menu_DeleteDiagram", &SelectionViewController::deleteDiagram);

    item(m_searchMenu, "Menu_EditSearch", &SelectionViewController::editSearch);
    m_searchMenu->addSeparator();
    item(m_searchMenu, "Menu_DeleteSearch", &SelectionViewController::deleteSearch);

    item(m_bookmarkMenu, "Menu_EditBookmark", &SelectionViewController::editBookmark);
    m_bookmarkMenu->addSeparator();
    item(m_bookmarkMenu, "Menu_DeleteBookmark", &SelectionViewController::deleteBookmark);

    item(m_addMenu, "Menu_NewDiagram", &SelectionViewController::newDiagram)->setEnabled(diagramSheet);
    item(m_addMenu, "Menu_NewSearch", &SelectionViewController::newSearch);
    item(m_addMenu, "Menu_NewBookmark", &SelectionViewController::newBookmark);

    // The action menu holds what the selected item's own menu holds.
    connect(m_actionMenu, &QMenu::aboutToShow, this, [this] {
        m_actionMenu->clear();
        if (QMenu* menu = m_selectedRow ? tableViewMenuForRow(m_tableView->selectedRow()) : nullptr)
            m_actionMenu->addActions(menu->actions());
    });
}

store::ManagedObject* SelectionViewController::selectedItem(Group group) const
{
    const SelectionViewRowRange& range = rowRange(group);
    const int selected = m_tableView ? m_tableView->selectedRow() : -1;
    if (!m_selectedRow || !range.first || selected < *range.first || selected > *range.last)
        return nullptr;
    return m_selectedRow->modelObject();
}

int SelectionViewController::shownItemCount(Group group, const store::ManagedObject* excluding) const
{
    const SelectionViewRowRange& range = rowRange(group);
    if (!range.first)
        return 0;
    int count = 0;
    for (int index = *range.first; index <= *range.last; ++index) {
        if (rowAtIndex(index)->modelObject() != excluding)
            ++count;
    }
    return count;
}

void SelectionViewController::confirmDeletion(Group group)
{
    if (!selectedItem(group))
        return;
    void (SelectionViewController::*deletion)() = group == Group::Diagrams ? &SelectionViewController::deleteDiagramWithoutWarning
        : group == Group::Searches                                        ? &SelectionViewController::deleteSearchWithoutWarning
                                                                          : &SelectionViewController::deleteBookmarkWithoutWarning;
    auto* sheet = new DeleteWarningSheet;
    sheet->setMessageTitle(LocalizationAdditions::localizedStringForKey(this, SelectionViewGroupKind::of(group).confirmDeleteKey));
    sheet->setShowCheckbox(false);
    // The sidebar may be gone by the time the user answers.
    sheet->beginSheetModalForWindow(view()->window(), [controller = QPointer<SelectionViewController>(this), deletion](AlertSheet&) {
        if (controller)
            (controller->*deletion)();
    });
}

void SelectionViewController::editSelectedItem(Group group)
{
    if (selectedItem(group))
        m_selectedRow->doubleClick();
}

void SelectionViewController::deleteSelectedItemWithoutWarning(Group group)
{
    store::ManagedObject* deleted = selectedItem(group);
    if (!deleted)
        return;
    SidebarObjectList* list = objectList(group);
    list->setAutomaticallyRearrangesObjects(false);
    qint64 next = 0;
    const SelectionViewRowRange& range = rowRange(group);
    for (int index = *range.first; index <= *range.last; ++index) {
        store::ManagedObject* object = rowAtIndex(index)->modelObject();
        if (object != deleted)
            object->setValue(SidebarObjectList::indexKey, next++);
    }
    store::Context* context = deleted->managedObjectContext();
    context->deleteObject(deleted);
    ContextAdditions::saveAndRollbackOnError(*context);
    list->setAutomaticallyRearrangesObjects(true);
}

void SelectionViewController::deleteSelectedItem()
{
    if (selectedDiagramRow())
        deleteDiagram();
    else if (selectedBookmarkRow())
        deleteBookmark();
    else if (selectedSearchRow())
        deleteSearch();
}
