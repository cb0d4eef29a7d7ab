#pragma once

#include "MacOS/shell/database/DiaryDatabaseController.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Bookmark;
class Diagram;
class Diary;
class PredicateSearch;
class SelectionViewController;

namespace store {
class Context;
}

namespace sidebartest {

// A loaded diary of its own, emptied of searches, diagrams and bookmarks before each test.
class SidebarFixture {
public:
    SidebarFixture();
    ~SidebarFixture();

    DiaryDatabaseController& database() { return *m_database; }
    Diary* diary() const { return m_database->diary(); }
    store::Context& context() const { return *m_database->context(); }

    // Removes every search, diagram and bookmark and saves.
    void empty();
    // Unloads the store and loads it again, as a restart of the program does.
    void reload();
    void save();

    PredicateSearch* addSearch(const QString& title, std::optional<qint64> index, bool temporary = false);
    Bookmark* addBookmark(const QDateTime& date, const QString& title, qint64 index);
    Diagram* addDiagram(const QString& title, qint64 index);

private:
    std::unique_ptr<DiaryDatabaseController> m_database;
};

QDateTime day(int year, int month, int dayOfMonth);

// The rows as the table shows them: titles of the groups in capitals, items by their title.
QStringList rowTitles(const SelectionViewController& controller);
// Drags the row to just above the target row through the table's own data, as a drop does.
bool dragRow(SelectionViewController& controller, int row, int target);

} // namespace sidebartest
