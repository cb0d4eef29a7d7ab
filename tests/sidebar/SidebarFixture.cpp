#include "SidebarFixture.h"

#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QCoreApplication>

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

} // namespace sidebartest
