#pragma once

#include "platform/objectstore/Predicate.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace appkit {

// One kind of criterion a predicate editor offers: the key paths it compares, the operators it
// allows and the kind of value on the right.
struct PredicateEditorRowTemplate {
    enum class ValueKind { String, Date, Number };

    // Key paths and operators with the titles their menus show.
    QList<std::pair<QString, QString>> keyPaths;
    QList<std::pair<store::ComparisonOperator, QString>> operators;
    ValueKind valueKind = ValueKind::String;
    // Options of the comparisons made ([c], [d]); comparisons read back may have any.
    int options = 0;
    // The range of a number value.
    int minimum = -1000000;
    int maximum = 1000000;
    // The date a new date criterion shows.
    QDate defaultDate;

    // Whether the comparison is one of this template's: its key path, its operator and a
    // constant of its kind of value.
    bool matches(const store::Predicate& comparison) const;
};

// Edits a predicate as rows: a compound row ("all" or "any" of the rows below it) over one row
// per comparison, each with a key path, an operator and a value; compound rows nest. Rows are
// told apart by their index from the top. What the user changes is announced as a change of
// the rows and, when it changes the predicate, of the object value; what is set from outside
// announces nothing.
class PredicateEditor : public QWidget {
    Q_OBJECT
public:
    enum class RowType { Simple, Compound };
    static constexpr int defaultRowHeight = 28;
    static constexpr int indentation = 22;

    explicit PredicateEditor(QWidget* parent = nullptr);
    ~PredicateEditor() override;

    void setRowTemplates(const QList<PredicateEditorRowTemplate>& templates);
    const QList<PredicateEditorRowTemplate>& rowTemplates() const { return m_templates; }
    // The texts of a compound row: its menu of "all" and "any", and the words after it.
    void setCompoundTitles(const QString& all, const QString& any, const QString& following);
    // The titles of the row buttons' menu: a new criterion, a new group of criteria.
    void setAddTitles(const QString& criterion, const QString& group);

    // The predicate of the rows: that of the one top-level row (the top-level rows joined by
    // AND when there are several); none without rows.
    std::optional<store::Predicate> objectValue() const;
    // Shows the predicate as rows; false, with the rows unchanged, for one that no rows can
    // show (a comparison no template matches, a negation, a constant predicate).
    bool setObjectValue(const std::optional<store::Predicate>& predicate);

    int numberOfRows() const { return int(m_rows.size()); }
    int rowHeight() const { return m_rowHeight; }
    RowType rowTypeForRow(int row) const;
    // The row's parent row; -1 for a top-level row.
    int parentRowForRow(int row) const;
    // The predicate of the row: its comparison, or its compound with what lies below it.
    std::optional<store::Predicate> predicateForRow(int row) const;
    // The row's controls that show its criterion: for a simple row the key path menu, the
    // operator menu and the value field; for a compound row its menu and its words.
    QList<QWidget*> displayValuesForRow(int row) const;
    // A simple row's buttons.
    QWidget* addButtonForRow(int row) const;
    QWidget* removeButtonForRow(int row) const;

    // Inserts a row of the first template (or a compound row with one such row below it) as a
    // subrow of the parent row (-1: top level), so that it comes at that index; announced.
    void insertRow(int index, RowType type, int parentRow);
    // Removes the row with all rows below it; announced. The last simple row stays.
    void removeRow(int row);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

Q_SIGNALS:
    // The user added or removed rows, or chose another key path, operator or compound.
    void rowsDidChange();
    // The user changed the predicate.
    void objectValueChanged();

private:
    struct Node;
    struct RowView;

    std::unique_ptr<Node> nodeFor(const store::Predicate& predicate) const;
    std::unique_ptr<Node> newSimpleNode() const;
    store::Predicate predicateOf(const Node& node) const;
    void flatten();
    void rebuildRows();
    // Where the focus is among the rows: its row and its place among that row's controls.
    struct FocusPlace {
        std::size_t row = 0;
        qsizetype control = 0;
    };
    std::optional<FocusPlace> focusPlace() const;
    // Gives the focus to the control at the same place of the rebuilt rows, or to its nearest
    // neighbour that can take it.
    void restoreFocus(const FocusPlace& place);
    void buildSimpleRow(RowView& view, Node& node);
    void buildCompoundRow(RowView& view, Node& node);
    QWidget* makeValueEditor(Node& node, QWidget* parent);
    void addButtons(RowView& view, Node& node);
    int simpleRowCount() const;
    // Texts typed and not yet done with count before the rows change.
    void takePendingTexts();
    // A change by the user of the rows (rebuilt when their build changed), and so of the value.
    void userChanged(bool rebuild);
    // A change by the user of a criterion's value alone.
    void userChangedValue();
    int rowOf(const Node* node) const;

    QList<PredicateEditorRowTemplate> m_templates;
    QString m_allTitle;
    QString m_anyTitle;
    QString m_followingTitle;
    QString m_addCriterionTitle;
    QString m_addGroupTitle;
    int m_rowHeight = defaultRowHeight;
    std::vector<std::unique_ptr<Node>> m_roots;
    // The rows in display order.
    std::vector<Node*> m_rows;
    std::vector<std::unique_ptr<RowView>> m_views;
};

} // namespace appkit
