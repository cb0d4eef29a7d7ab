#include "SelectionViewController.h"

#include "SelectionViewGroupKinds.h"
#include "SelectionViewItemRows.h"
#include "SelectionViewTable.h"
#include "SidebarObjectList.h"

#include "Core/logging/LocalizationAdditions.h"

void SelectionViewController::updateRows()
{
    if (m_disposed)
        return;
    SelectionViewRow* remembered = rowAtIndex(m_tableView->selectedRow());
    // The old rows live on until the selected one has been found again among the new ones.
    std::vector<std::unique_ptr<SelectionViewRow>> oldRows = std::move(m_rows);
    m_rows.clear();
    for (const std::unique_ptr<SelectionViewRow>& row : oldRows)
        row->dispose();

    for (Group group : {Group::Diagrams, Group::Searches, Group::Bookmarks}) {
        const SelectionViewGroupKind& kind = SelectionViewGroupKind::of(group);
        auto title = std::make_unique<SelectionViewGroupRow>(m_tableView);
        title->setTitle(LocalizationAdditions::localizedStringForKey(this, kind.titleKey));
        title->setToolTip(LocalizationAdditions::localizedStringForKey(this, kind.toolTipKey));
        m_rows.push_back(std::move(title));
        SelectionViewRowRange& range = m_ranges[std::size_t(group)];
        range = {};
        for (store::ManagedObject* object : objectList(group)->arrangedObjects()) {
            range.include(numberOfRows());
            m_rows.push_back(kind.makeRow(m_tableView, object));
        }
    }

    m_rebuildingRows = true;
    m_tableView->reloadData();
    for (int index = 0; remembered && index < numberOfRows(); ++index) {
        if (m_rows[std::size_t(index)]->isEqual(remembered)) {
            m_tableView->selectRow(index);
            break;
        }
    }
    m_rebuildingRows = false;

    // The same item selected again is no change of the selection; a selected item that has
    // gone leaves nothing selected, and that is announced.
    SelectionViewRow* reselected = rowAtIndex(m_tableView->selectedRow());
    if (reselected && reselected->isEqual(m_selectedRow))
        m_selectedRow = reselected;
    else if (reselected != m_selectedRow)
        tableViewSelectionDidChange();
}
