#include "ArrayTableModel.h"

#include "ObjectKeyValues.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace appkit {

TableColumn::Value TableColumn::keyPath(const QString& keyPath)
{
    return [keyPath](const QVariant& object, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const QVariant value = ObjectKeyValues(object).valueForKeyPath(keyPath);
        return value.isValid() ? value.toString() : QString();
    };
}

TableColumn::Value TableColumn::keyPath(const QString& keyPath, std::function<QVariant(const QVariant&)> transform)
{
    return [keyPath, transform = std::move(transform)](const QVariant& object, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        return transform(ObjectKeyValues(object).valueForKeyPath(keyPath));
    };
}

ArrayTableModel::ArrayTableModel(ArrayController* controller, QList<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
    , m_columns(std::move(columns))
{
    connect(controller, &ArrayController::arrangedObjectsChanged, this, &ArrayTableModel::arrangementChanged);
    connect(controller, &ArrayController::selectionChanged, this, &ArrayTableModel::selectInView);
}

ArrayTableModel::~ArrayTableModel() = default;

int ArrayTableModel::columnWithIdentifier(const QString& identifier) const
{
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns.at(column).identifier == identifier)
            return column;
    }
    return -1;
}

void ArrayTableModel::setColumnValue(int column, TableColumn::Value value)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].value = std::move(value);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

QVariant ArrayTableModel::objectAtRow(int row) const
{
    if (!m_controller || row < 0 || row >= m_controller->arrangedObjects().size())
        return {};
    return m_controller->arrangedObjects().at(row);
}

int ArrayTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_controller ? 0 : int(m_controller->arrangedObjects().size());
}

int ArrayTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ArrayTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const TableColumn& column = m_columns.at(index.column());
    if (!column.value)
        return {};
    const QVariant object = objectAtRow(index.row());
    return object.isValid() ? column.value(object, role) : QVariant();
}

QVariant ArrayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return m_columns.at(section).title;
}

void ArrayTableModel::bindSelection(QAbstractItemView* view)
{
    m_view = view;
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ArrayTableModel::selectInController);
    selectInView();
}

void ArrayTableModel::arrangementChanged()
{
    m_syncing = true;
    beginResetModel();
    endResetModel();
    m_syncing = false;
    selectInView();
}

void ArrayTableModel::selectInView()
{
    if (!m_view || !m_view->selectionModel() || !m_controller || m_syncing)
        return;
    m_syncing = true;
    QItemSelection selection;
    for (const qsizetype row : m_controller->selectionIndexes())
        selection.select(index(int(row), 0), index(int(row), std::max(0, columnCount() - 1)));
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!m_controller->selectionIndexes().isEmpty())
        m_view->selectionModel()->setCurrentIndex(index(int(m_controller->selectionIndexes().last()), 0), QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

void ArrayTableModel::selectInController()
{
    if (!m_view || !m_controller || m_syncing)
        return;
    m_syncing = true;
    QList<qsizetype> rows;
    for (const QModelIndex& row : m_view->selectionModel()->selectedRows())
        rows.append(row.row());
    m_controller->setSelectionIndexes(rows);
    m_syncing = false;
}

} // namespace appkit
