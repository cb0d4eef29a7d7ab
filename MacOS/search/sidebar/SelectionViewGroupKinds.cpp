#include "SelectionViewGroupKinds.h"

#include "SelectionViewItemRows.h"

#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Search.h"

namespace {

template <class Row, class Model>
std::unique_ptr<SelectionViewRow> makeItemRow(SelectionViewTable* table, store::ManagedObject* object)
{
    return std::make_unique<Row>(table, static_cast<Model*>(object));
}

} // namespace

const SelectionViewGroupKind& SelectionViewGroupKind::of(SelectionViewController::Group group)
{
    static const SelectionViewGroupKind diagrams{QStringLiteral("RowTitle_Diagrams"), QStringLiteral("RowToolTip_Diagrams"), QStringLiteral("confirm_delete_diagram"),
                                                 SelectionViewDiagramRow::pasteBoardTypeName, makeItemRow<SelectionViewDiagramRow, Diagram>};
    static const SelectionViewGroupKind searches{QStringLiteral("RowTitle_Searches"), QStringLiteral("RowToolTip_Searches"), QStringLiteral("confirm_delete_search"),
                                                 SelectionViewSearchRow::pasteBoardTypeName, makeItemRow<SelectionViewSearchRow, Search>};
    static const SelectionViewGroupKind bookmarks{QStringLiteral("RowTitle_Bookmarks"), QStringLiteral("RowToolTip_Bookmarks"), QStringLiteral("confirm_delete_bookmark"),
                                                  SelectionViewBookmarkRow::pasteBoardTypeName, makeItemRow<SelectionViewBookmarkRow, Bookmark>};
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
