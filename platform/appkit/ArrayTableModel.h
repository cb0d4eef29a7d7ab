#pragma once

#include "ArrayController.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace appkit {

// One column of a table over an array controller: its title and what each arranged object
// shows in it, by item role. The sort descriptor prototype orders the arrangement when the
// column is the default one.
struct TableColumn {
    using Value = std::function<QVariant(const QVariant& object, int role)>;

    QString identifier;
    QString title;
    Value value;
    std::optional<store::SortDescriptor> sortDescriptorPrototype;
    // The column's width; 0 lets it take what is left.
    int width = 0;

    // The object's value under the key path, as display text.
    static Value keyPath(const QString& keyPath);
    // The value under the key path passed through a transformation for display.
    static Value keyPath(const QString& keyPath, std::function<QVariant(const QVariant&)> transform);
};

// The arranged objects of an array controller as table rows, one column per TableColumn.
// Every rearrangement resets the model; the selection of a view bound with bindSelection()
// follows the controller's.
class ArrayTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ArrayTableModel(ArrayController* controller, QList<TableColumn> columns, QObject* parent = nullptr);
    ~ArrayTableModel() override;

    ArrayController* controller() const { return m_controller; }
    const QList<TableColumn>& columns() const { return m_columns; }
    // The column of that identifier; -1 when none.
    int columnWithIdentifier(const QString& identifier) const;
    // Replaces one column's value, for columns whose binding changes while shown.
    void setColumnValue(int column, TableColumn::Value value);

    // The arranged object of the row; invalid outside.
    QVariant objectAtRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Keeps the view's row selection and the controller's selection in step, both ways.
    void bindSelection(QAbstractItemView* view);

private:
    void arrangementChanged();
    void selectInView();
    void selectInController();

    QPointer<ArrayController> m_controller;
    QList<TableColumn> m_columns;
    QPointer<QAbstractItemView> m_view;
    bool m_syncing = false;
};

} // namespace appkit
