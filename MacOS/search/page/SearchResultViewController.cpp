#include "SearchResultViewController.h"

#include "SearchResultDateValueTransformer.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Search.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/ArrayTableModel.h"
#include "platform/foundation/StringFormat.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString keyKey = QStringLiteral("key");
const QString ascendingKey = QStringLiteral("ascending");

Day* dayOf(const QVariant& object)
{
    return dynamic_cast<Day*>(object.value<store::ManagedObject*>());
}

} // namespace

SearchResultViewController::SearchResultViewController(Search* search, DiaryDatabaseController* database, QObject* parent)
    : appkit::ViewController(parent)
    , m_search(search)
    , m_database(database)
    , m_configuration(std::make_unique<ConfigurationNode>(configurationKey))
{
    setNibName(QStringLiteral("SearchResultView"));
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(search)));
}

SearchResultViewController::~SearchResultViewController() = default;

store::SortDescriptor SearchResultViewController::defaultSortDescriptor()
{
    // The latest days first, as the diary is read.
    return store::SortDescriptor{QStringLiteral("date"), false};
}

QVariant SearchResultViewController::sortDescriptorData(const store::SortDescriptor& descriptor)
{
    return QVariantMap{{keyKey, descriptor.keyPath}, {ascendingKey, descriptor.ascending}};
}

std::optional<store::SortDescriptor> SearchResultViewController::sortDescriptorFromData(const QVariant& data)
{
    if (data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = data.toMap();
    const QVariant key = map.value(keyKey);
    const QVariant ascending = map.value(ascendingKey);
    // Only orders this list can show.
    if (key.typeId() != QMetaType::QString || key.toString() != defaultSortDescriptor().keyPath || ascending.typeId() != QMetaType::Bool)
        return std::nullopt;
    return store::SortDescriptor{key.toString(), ascending.toBool()};
}

store::SortDescriptor SearchResultViewController::sortDescriptor() const
{
    if (m_arrayController && !m_arrayController->sortDescriptors().isEmpty())
        return m_arrayController->sortDescriptors().first();
    return defaultSortDescriptor();
}

QWidget* SearchResultViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(nibName());
    m_arrayController = new appkit::ArrayController(root);
    m_arrayController->setAvoidsEmptySelection(false);
    m_arrayController->setSelectsInsertedObjects(false);

    QList<appkit::TableColumn> columns;
    appkit::TableColumn date{dateColumn, LocalizationAdditions::localizedStringForKey(this, QStringLiteral("DateColumn")),
                             appkit::TableColumn::keyPath(QStringLiteral("date"), [](const QVariant& value) -> QVariant {
                                 return SearchResultDateValueTransformer::transformedValue(value);
                             }),
                             defaultSortDescriptor(), 110};
    appkit::TableColumn text{textColumn, LocalizationAdditions::localizedStringForKey(this, QStringLiteral("TextColumn")),
                             [](const QVariant& object, int role) -> QVariant {
                                 Day* day = dayOf(object);
                                 if (!day || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
                                     return {};
                                 return day->textSummary();
                             },
                             std::nullopt, 0};
    columns << date << text;
    m_tableModel = new appkit::ArrayTableModel(m_arrayController, columns, root);

    m_tableView = new QTableView(root);
    m_tableView->setObjectName(QStringLiteral("SearchResultTable"));
    m_tableView->setModel(m_tableModel);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->setShowGrid(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->horizontalHeader()->setSortIndicatorShown(true);
    m_tableView->horizontalHeader()->setSectionsClickable(true);
    m_tableView->setColumnWidth(0, date.width);
    m_tableModel->bindSelection(m_tableView);
    connect(m_tableView->horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchResultViewController::sortByColumn);

    m_rebuildNotice = new QLabel(root);
    m_rebuildNotice->setObjectName(QStringLiteral("RebuildNotice"));
    m_rebuildNotice->setWordWrap(true);
    m_rebuildNotice->setContentsMargins(12, 6, 12, 6);
    m_rebuildNotice->setStyleSheet(QStringLiteral("background: #fff6cc; color: #5a4a00;"));
    m_rebuildNotice->hide();

    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rebuildNotice);
    layout->addWidget(m_tableView);

    m_noSearchResults = new QLabel(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NoSearchResults")), m_tableView->viewport());
    m_noSearchResults->setObjectName(QStringLiteral("NoSearchResults"));
    m_noSearchResults->setStyleSheet(QStringLiteral("color: gray;"));
    m_noSearchResults->adjustSize();
    return root;
}

void SearchResultViewController::viewDidLoad()
{
    m_awaked = true;
    m_noResult = true;
    const store::SortDescriptor order = sortDescriptorFromData(m_configuration->value(sortDescriptorDataKey)).value_or(defaultSortDescriptor());
    m_arrayController->setSortDescriptors({order});
    m_tableView->horizontalHeader()->setSortIndicator(0, order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

    connect(m_arrayController, &appkit::ArrayController::selectionChanged, this, &SearchResultViewController::selectionChanged);
    connect(m_arrayController, &appkit::ArrayController::arrangedObjectsChanged, this, &SearchResultViewController::arrangedObjectsChanged);
    if (m_search)
        m_daysObservation = m_search->observe(QStringLiteral("days"), [this](const store::Change& change) { searchDaysChanged(change); },
                                              store::ObserveOption::Prior);
    searchDaysChanged();
    selectionChanged();

    m_searchEngine = m_database ? qobject_cast<SearchEngine*>(m_database->searchEngine()) : nullptr;
    if (m_searchEngine) {
        connect(m_searchEngine, &SearchEngine::indexRebuildChanged, this, &SearchResultViewController::updateNotices);
        if (m_search)
            m_fetchingObservation = m_search->observe(QStringLiteral("isFetching"), [this](const store::Change&) { updateNotices(); });
    }
    if (m_searchEngine && m_search)
        m_searchEngine->beginSearch(m_search);
    m_noSearchResults->move(12, 20);
    updateNotices();
}

void SearchResultViewController::updateNotices()
{
    if (!m_awaked || !m_noSearchResults || !m_rebuildNotice)
        return;
    // Until the indexes can be trusted again the days shown are not this search's answer: an
    // empty list does not mean that nothing is found, and stored days may be out of date.
    const bool rebuilding = m_searchEngine && m_searchEngine->isRebuildingIndexes();
    if (rebuilding)
        m_waitingForRebuild = true;
    else if (m_waitingForRebuild && !(m_search && m_search->isFetching()))
        m_waitingForRebuild = false;
    const bool empty = m_arrayController->arrangedObjects().isEmpty();
    if (m_waitingForRebuild) {
        auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
        const int percent = rebuilding ? int(std::clamp(m_searchEngine->rebuildProgress(), 0.0, 1.0) * 100.0) : 100;
        QString notice = foundation::format(text("RebuildingIndexes"), percent);
        notice += QLatin1Char(' ') + text(empty ? "RebuildingIndexes_ResultFollows" : "RebuildingIndexes_DaysMayChange");
        m_rebuildNotice->setText(notice);
    }
    m_rebuildNotice->setVisible(m_waitingForRebuild);
    m_noSearchResults->setVisible(empty && !m_waitingForRebuild);
}

void SearchResultViewController::searchDaysChanged(const store::Change& change)
{
    // A replacement of the whole set announces each member it adds or removes on the way: the
    // list takes the set once it is complete, so that the first day shown is the first of all.
    if (change.kind == store::ChangeKind::Replacement)
        m_replacingDays = change.isPrior;
    if (change.isPrior || m_replacingDays)
        return;
    searchDaysChanged();
}

void SearchResultViewController::searchDaysChanged()
{
    QVariantList days;
    if (m_search) {
        for (Day* day : m_search->days())
            days.append(QVariant::fromValue(static_cast<store::ManagedObject*>(day)));
    }
    m_arrayController->setContent(days);
}

void SearchResultViewController::sortByColumn(int column)
{
    const std::optional<store::SortDescriptor> prototype = m_tableModel->columns().value(column).sortDescriptorPrototype;
    if (!prototype) {
        // A column that does not order keeps the indicator on the one that does.
        const store::SortDescriptor order = sortDescriptor();
        m_tableView->horizontalHeader()->setSortIndicator(0, order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    store::SortDescriptor order = *prototype;
    const store::SortDescriptor current = sortDescriptor();
    if (current.keyPath == order.keyPath)
        order.ascending = !current.ascending;
    m_arrayController->setSortDescriptors({order});
    m_tableView->horizontalHeader()->setSortIndicator(column, order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void SearchResultViewController::selectionChanged()
{
    const QVariantList selected = m_arrayController->selectedObjects();
    Day* day = selected.isEmpty() ? nullptr : dayOf(selected.first());
    if (day == m_selectedDay)
        return;
    m_selectedDay = day;
    Q_EMIT selectedDayChanged();
}

void SearchResultViewController::arrangedObjectsChanged()
{
    const bool empty = m_arrayController->arrangedObjects().isEmpty();
    if (!empty) {
        if (m_arrayController->selectionIndexes().isEmpty() && m_noResult)
            m_arrayController->setSelectionIndex(0);
        m_noResult = false;
    } else {
        m_noResult = true;
    }
    updateNotices();
    // The selected day may have gone with the old results.
    selectionChanged();
}

void SearchResultViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        if (m_configuration && m_arrayController && !m_arrayController->sortDescriptors().isEmpty())
            m_configuration->setValue(sortDescriptorData(m_arrayController->sortDescriptors().first()), sortDescriptorDataKey);
        if (m_searchEngine && m_search)
            m_searchEngine->endSearch(m_search);
        m_daysObservation.cancel();
        m_fetchingObservation.cancel();
        if (m_searchEngine)
            disconnect(m_searchEngine, nullptr, this, nullptr);
        if (m_arrayController) {
            disconnect(m_arrayController, nullptr, this, nullptr);
            m_arrayController->setContent({});
        }
    }
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
}
