#include "SelectionViewController.h"

#include "SelectionViewItemRows.h"
#include "SidebarObjectList.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

#include <QSignalBlocker>

void SelectionViewController::newSearch()
{
    store::Context* context = m_diary->managedObjectContext();
    const int shown = shownItemCount(Group::Searches);
    PredicateSearch* search = nullptr;
    bool saved = false;
    {
        // The rows are rebuilt once, below, rather than at each step of the insertion.
        const QSignalBlocker quiet(objectList(Group::Searches));
        search = PredicateSearch::insert(context);
        search->setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("New Search")));
        search->setIndex(shown);
        search->setDiary(m_diary);
        saved = ContextAdditions::saveAndRollbackOnError(*context);
        updateRows();
    }
    // A failed save took the search away again.
    if (!saved)
        return;
    foundation::NotificationCenter::defaultCenter().post(searchEditNotificationName, static_cast<store::ManagedObject*>(search));
}

void SelectionViewController::deleteSearch()
{
    confirmDeletion(Group::Searches);
}

void SelectionViewController::deleteSearchWithoutWarning()
{
    deleteSelectedItemWithoutWarning(Group::Searches);
}

void SelectionViewController::editSearch()
{
    editSelectedItem(Group::Searches);
}
