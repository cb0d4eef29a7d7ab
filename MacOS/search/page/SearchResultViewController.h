#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ArrayController.h"
#include "platform/appkit/ViewController.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/Observation.h"

#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QVariant>

#include <memory>
#include <optional>

class ConfigurationNode;
class Day;
class DiaryDatabaseController;
class Search;
class SearchEngine;

namespace appkit {
class ArrayTableModel;
}

// The days a search found, as a sortable list. While it lives the search is registered with the
// search engine, so the list follows every new evaluation. The first day is selected when
// results appear after an empty list; a day the user selected stays while others come and go.
// The sort order outlives the list in the settings.
class SearchResultViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("SearchResults");
    static inline const QString sortDescriptorDataKey = QStringLiteral("SortDescriptorData");
    static inline const QString dateColumn = QStringLiteral("date");
    static inline const QString textColumn = QStringLiteral("text");

    SearchResultViewController(Search* search, DiaryDatabaseController* database, QObject* parent = nullptr);
    ~SearchResultViewController() override;

    Search* search() const { return m_search; }
    // The selected result; none while nothing is selected.
    Day* selectedDay() const { return m_selectedDay; }
    bool noResult() const { return m_noResult; }

    appkit::ArrayController* arrayController() const { return m_arrayController; }
    QTableView* tableView() const { return m_tableView; }
    QLabel* noSearchResults() const { return m_noSearchResults; }
    // Shown while the search indexes are rebuilt and until the search has its new result.
    QLabel* rebuildNotice() const { return m_rebuildNotice; }
    // The list's order: the stored one, else the date column's.
    store::SortDescriptor sortDescriptor() const;
    // Orders by the column: by its own order first, the other way round when it already does.
    void sortByColumn(int column);

    // The stored form of a sort order, and back; nothing for a value that is no stored order.
    static QVariant sortDescriptorData(const store::SortDescriptor& descriptor);
    static std::optional<store::SortDescriptor> sortDescriptorFromData(const QVariant& data);
    static store::SortDescriptor defaultSortDescriptor();

    void dispose() override;

Q_SIGNALS:
    void selectedDayChanged();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void searchDaysChanged(const store::Change& change);
    void searchDaysChanged();
    void selectionChanged();
    void arrangedObjectsChanged();
    void updateNotices();

    Search* m_search;
    DiaryDatabaseController* m_database;
    SearchEngine* m_searchEngine = nullptr;
    std::unique_ptr<ConfigurationNode> m_configuration;
    Day* m_selectedDay = nullptr;
    bool m_noResult = true;
    bool m_awaked = false;
    bool m_replacingDays = false;
    QPointer<appkit::ArrayController> m_arrayController;
    QPointer<appkit::ArrayTableModel> m_tableModel;
    QPointer<QTableView> m_tableView;
    QPointer<QLabel> m_noSearchResults;
    QPointer<QLabel> m_rebuildNotice;
    // A rebuild was seen, and the search has not been answered since.
    bool m_waitingForRebuild = false;
    store::Observation m_daysObservation;
    store::Observation m_fetchingObservation;
};
