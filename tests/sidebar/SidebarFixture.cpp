#include "SidebarFixture.h"

#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewItemRows.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "platform/objectstore/Context.h"

#include <QCoreApplication>
#include <QMimeData>

namespace sidebartest {

SidebarFixture::SidebarFixture()
    : m_database(std::make_unique<DiaryDatabaseController>())
{
    if (!m_database->loadDatabase())
        qFatal("the diary could not be loaded");
}

SidebarFixture::~SidebarFixture()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_database->unloadDatabase();
}

void SidebarFixture::empty()
{
    for (const QString& relationship : {QStringLiteral("searches"), QStringLiteral("diagrams"), QStringLiteral("bookmarks")}) {
        for (store::ManagedObject* object : diary()->toMany(relationship))
            context().deleteObject(object);
    }
    save();
}

void SidebarFixture::reload()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_database->unloadDatabase();
    if (!m_database->loadDatabase())
        qFatal("the diary could not be loaded again");
}

void SidebarFixture::save()
{
    if (!ContextAdditions::saveAndRollbackOnError(context()))
        qFatal("the diary could not be saved");
}

PredicateSearch* SidebarFixture::addSearch(const QString& title, std::optional<qint64> index, bool temporary)
{
    PredicateSearch* search = PredicateSearch::insert(&context());
    search->setTitle(title);
    search->setIndex(index);
    search->setTemporary(temporary);
    search->setPredicate(QStringLiteral("Page CONTAINS 'x'"));
    search->setDiary(diary());
    context().processPendingChanges();
    return search;
}

Bookmark* SidebarFixture::addBookmark(const QDateTime& date, const QString& title, qint64 index)
{
    Bookmark* bookmark = Bookmark::insert(&context());
    bookmark->setDate(date);
    bookmark->setTitle(title);
    bookmark->setIndex(index);
    bookmark->setDiary(diary());
    context().processPendingChanges();
    return bookmark;
}

Diagram* SidebarFixture::addDiagram(const QString& title, qint64 index)
{
    Diagram* diagram = Diagram::insert(&context());
    diagram->setType(Diagram::Pie);
    diagram->setData(Diagram::Topics);
    diagram->setPeriodType(0);
    diagram->setTitle(title);
    diagram->setIndex(index);
    diagram->setDiary(diary());
    context().processPendingChanges();
    return diagram;
}

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0), Qt::UTC);
}

QStringList rowTitles(const SelectionViewController& controller)
{
    QStringList titles;
    for (int index = 0; index < controller.numberOfRows(); ++index) {
        SelectionViewRow* row = controller.rowAtIndex(index);
        if (auto* group = qobject_cast<SelectionViewGroupRow*>(row))
            titles.append(group->title());
        else if (auto* item = qobject_cast<SelectionViewItemRow*>(row))
            titles.append(item->title().text);
    }
    return titles;
}

bool dragRow(SelectionViewController& controller, int row, int target)
{
    SelectionViewTableModel* model = controller.tableView()->tableModel();
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(row, 0)}));
    if (!data || !model->canDropMimeData(data.get(), Qt::MoveAction, target, 0, {}))
        return false;
    return model->dropMimeData(data.get(), Qt::MoveAction, target, 0, {});
}

} // namespace sidebartest
