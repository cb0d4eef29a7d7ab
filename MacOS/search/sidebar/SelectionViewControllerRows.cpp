#include "SelectionViewController.h"

#include "SelectionViewItemRows.h"
#include "SelectionViewTable.h"
#include "SidebarObjectList.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Search.h"

namespace {

// A group's title row and its item rows, made from the group's arranged objects.
struct GroupRows {
    QString titleKey;
    QString toolTipKey;
    std::function<std::unique_ptr<SelectionViewRow>(SelectionViewTable*, store::ManagedObject*)> makeRow;
};

template <class Row, class Model>
std::unique_ptr<SelectionViewRow> makeItemRow(SelectionViewTable* table, store::ManagedObject* object)
{
    return std::make_unique<Row>(table, static_cast<Model*>(object));
}

const GroupRows& groupRows(SelectionViewController::Group group)
{
    static const GroupRows diagrams{QStringLiteral("RowTitle_Diagrams"), QStringLiteral("RowToolTip_Diagrams"),
                                    makeItemRow<SelectionViewDiagramRow, Diagram>};
    static const GroupRows searches{QStringLiteral("RowTitle_Searches"), QStringLiteral("RowToolTip_Searches"),
                                    makeItemRow<SelectionViewSearchRow, Search>};
    static const GroupRows bookmarks{QStringLiteral("RowTitle_Bookmarks"), QStringLiteral("RowToolTip_Bookmarks"),
                                     makeItemRow<SelectionViewBookmarkRow, Bookmark>};
    switch (group) {
    case SelectionViewController::Group::Diagrams:
        return diagrams;
    case SelectionViewController::Group::Searches:
        return searches;
    case SelectionViewController::Group::Bookmarks:
        break;
    }
    return bookmarks;
}

} // namespace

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
        const GroupRows& kind = groupRows(group);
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
