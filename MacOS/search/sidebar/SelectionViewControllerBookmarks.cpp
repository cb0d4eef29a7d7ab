#include "SelectionViewController.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/Bookmark.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

void SelectionViewController::newBookmark()
{
    store::Context* context = m_diary->managedObjectContext();
    const int shown = shownItemCount(Group::Bookmarks);
    Bookmark* bookmark = Bookmark::insert(context);
    bookmark->setDate(m_selectedDay.isValid() ? m_selectedDay : DateAdditions::currentDiaryDateWithZeroTime());
    bookmark->setIndex(shown);
    bookmark->setDiary(m_diary);
    ContextAdditions::saveAndRollbackOnError(*context);
}

void SelectionViewController::deleteBookmark()
{
    confirmDeletion(Group::Bookmarks);
}

void SelectionViewController::deleteBookmarkWithoutWarning()
{
    deleteSelectedItemWithoutWarning(Group::Bookmarks);
}

void SelectionViewController::editBookmark()
{
    editSelectedItem(Group::Bookmarks);
}
