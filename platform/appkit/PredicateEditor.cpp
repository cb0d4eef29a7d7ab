#include "PredicateEditor.h"

#include "DatePicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimeZone>
#include <QToolButton>

#include <algorithm>

namespace appkit {

namespace {

QDateTime dateConstant(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), QTimeZone::utc());
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QVariant defaultValue(const PredicateEditorRowTemplate& rowTemplate)
{
    switch (rowTemplate.valueKind) {
    case PredicateEditorRowTemplate::ValueKind::Date:
        return rowTemplate.defaultDate;
    case PredicateEditorRowTemplate::ValueKind::Number:
        return qint64(std::clamp(0, rowTemplate.minimum, rowTemplate.maximum));
    case PredicateEditorRowTemplate::ValueKind::String:
        break;
    }
    return QString();
}

} // namespace

bool PredicateEditorRowTemplate::matches(const store::Predicate& comparison) const
{
    if (comparison.kind() != store::Predicate::Kind::Comparison || comparison.leftExpression().kind() != store::Expression::Kind::KeyPath
        || comparison.rightExpression().kind() != store::Expression::Kind::Constant
        || comparison.comparisonModifier() != store::ComparisonModifier::Direct)
        return false;
    const QString& keyPath = comparison.leftExpression().keyPath();
    if (std::none_of(keyPaths.begin(), keyPaths.end(), [&keyPath](const auto& key) { return key.first == keyPath; }))
        return false;
    const store::ComparisonOperator op = comparison.operatorType();
    if (std::none_of(operators.begin(), operators.end(), [op](const auto& offered) { return offered.first == op; }))
        return false;
    const QVariant& value = comparison.rightExpression().constantValue();
    switch (valueKind) {
    case ValueKind::String:
        return value.typeId() == QMetaType::QString;
    case ValueKind::Date:
        return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
    case ValueKind::Number:
        return isNumber(value);
    }
    return false;
}

// One row: a criterion (its template, key path, operator and value) or a compound of the rows
// below it.
struct PredicateEditor::Node {
    RowType type = RowType::Simple;
    store::CompoundType compound = store::CompoundType::And;
    int templateIndex = 0;
    int keyIndex = 0;
    int operatorIndex = 0;
    QVariant value;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    int depth() const { return parent ? parent->depth() + 1 : 0; }
};

// The controls of one row.
struct PredicateEditor::RowView {
    QPointer<QWidget> widget;
    QList<QWidget*> displayValues;
    QPointer<QToolButton> addButton;
    QPointer<QToolButton> removeButton;
};

PredicateEditor::PredicateEditor(QWidget* parent)
    : QWidget(parent)
    , m_allTitle(QStringLiteral("All"))
    , m_anyTitle(QStringLiteral("Any"))
    , m_followingTitle(QStringLiteral("of the following are true"))
    , m_addCriterionTitle(QStringLiteral("Add Criterion"))
    , m_addGroupTitle(QStringLiteral("Add Group"))
{
}

PredicateEditor::~PredicateEditor() = default;

void PredicateEditor::setRowTemplates(const QList<PredicateEditorRowTemplate>& templates)
{
    m_templates = templates;
    m_roots.clear();
    flatten();
    rebuildRows();
}

void PredicateEditor::setCompoundTitles(const QString& all, const QString& any, const QString& following)
{
    m_allTitle = all;
    m_anyTitle = any;
    m_followingTitle = following;
    rebuildRows();
}

void PredicateEditor::setAddTitles(const QString& criterion, const QString& group)
{
    m_addCriterionTitle = criterion;
    m_addGroupTitle = group;
    rebuildRows();
}

std::unique_ptr<PredicateEditor::Node> PredicateEditor::nodeFor(const store::Predicate& predicate) const
{
    if (predicate.kind() == store::Predicate::Kind::Compound) {
        if (predicate.compoundType() == store::CompoundType::Not)
            return nullptr;
        auto node = std::make_unique<Node>();
        node->type = RowType::Compound;
        node->compound = predicate.compoundType();
        for (const store::Predicate& subpredicate : predicate.subpredicates()) {
            std::unique_ptr<Node> child = nodeFor(subpredicate);
            if (!child)
                return nullptr;
            child->parent = node.get();
            node->children.push_back(std::move(child));
        }
        return node;
    }
    for (int index = 0; index < m_templates.size(); ++index) {
        const PredicateEditorRowTemplate& rowTemplate = m_templates.at(index);
        if (!rowTemplate.matches(predicate))
            continue;
        auto node = std::make_unique<Node>();
        node->templateIndex = index;
        const QString& keyPath = predicate.leftExpression().keyPath();
        for (int key = 0; key < rowTemplate.keyPaths.size(); ++key) {
            if (rowTemplate.keyPaths.at(key).first == keyPath)
                node->keyIndex = key;
        }
        for (int op = 0; op < rowTemplate.operators.size(); ++op) {
            if (rowTemplate.operators.at(op).first == predicate.operatorType())
                node->operatorIndex = op;
        }
        const QVariant& value = predicate.rightExpression().constantValue();
        switch (rowTemplate.valueKind) {
        case PredicateEditorRowTemplate::ValueKind::String:
            node->value = value.toString();
            break;
        case PredicateEditorRowTemplate::ValueKind::Date:
            node->value = value.toDateTime().toUTC().date();
            break;
        case PredicateEditorRowTemplate::ValueKind::Number:
            node->value = std::clamp(value.toLongLong(), qint64(rowTemplate.minimum), qint64(rowTemplate.maximum));
            break;
        }
        return node;
    }
    return nullptr;
}

std::unique_ptr<PredicateEditor::Node> PredicateEditor::newSimpleNode() const
{
    auto node = std::make_unique<Node>();
    if (!m_templates.isEmpty())
        node->value = defaultValue(m_templates.first());
    return node;
}

store::Predicate PredicateEditor::predicateOf(const Node& node) const
{
    if (node.type == RowType::Compound) {
        QList<store::Predicate> subpredicates;
        for (const std::unique_ptr<Node>& child : node.children)
            subpredicates.append(predicateOf(*child));
        return store::Predicate::compound(node.compound, subpredicates);
    }
    const PredicateEditorRowTemplate& rowTemplate = m_templates.at(node.templateIndex);
    QVariant value = node.value;
    if (rowTemplate.valueKind == PredicateEditorRowTemplate::ValueKind::Date)
        value = dateConstant(node.value.toDate());
    else if (rowTemplate.valueKind == PredicateEditorRowTemplate::ValueKind::String)
        value = node.value.toString().isNull() ? QStringLiteral("") : node.value.toString();
    return store::Predicate::comparison(store::Expression::keyPath(rowTemplate.keyPaths.at(node.keyIndex).first), store::Expression::constant(value),
                                        rowTemplate.operators.at(node.operatorIndex).first, store::ComparisonModifier::Direct, rowTemplate.options);
}

std::optional<store::Predicate> PredicateEditor::objectValue() const
{
    if (m_roots.empty() || m_templates.isEmpty())
        return std::nullopt;
    if (m_roots.size() == 1)
        return predicateOf(*m_roots.front());
    QList<store::Predicate> subpredicates;
    for (const std::unique_ptr<Node>& root : m_roots)
        subpredicates.append(predicateOf(*root));
    return store::Predicate::conjunction(subpredicates);
}

bool PredicateEditor::setObjectValue(const std::optional<store::Predicate>& predicate)
{
    if (!predicate || predicate->isNull()) {
        m_roots.clear();
    } else {
        std::unique_ptr<Node> root = nodeFor(*predicate);
        if (!root)
            return false;
        m_roots.clear();
        m_roots.push_back(std::move(root));
    }
    flatten();
    rebuildRows();
    return true;
}

void PredicateEditor::flatten()
{
    m_rows.clear();
    std::function<void(Node*)> visit = [this, &visit](Node* node) {
        m_rows.push_back(node);
        for (const std::unique_ptr<Node>& child : node->children)
            visit(child.get());
    };
    for (const std::unique_ptr<Node>& root : m_roots)
        visit(root.get());
}

int PredicateEditor::rowOf(const Node* node) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), node);
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

PredicateEditor::RowType PredicateEditor::rowTypeForRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows.at(std::size_t(row))->type : RowType::Simple;
}

int PredicateEditor::parentRowForRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return -1;
    return rowOf(m_rows.at(std::size_t(row))->parent);
}

std::optional<store::Predicate> PredicateEditor::predicateForRow(int row) const
{
    if (row < 0 || row >= numberOfRows() || m_templates.isEmpty())
        return std::nullopt;
    return predicateOf(*m_rows.at(std::size_t(row)));
}

QList<QWidget*> PredicateEditor::displayValuesForRow(int row) const
{
    return row >= 0 && row < int(m_views.size()) ? m_views.at(std::size_t(row))->displayValues : QList<QWidget*>();
}

QWidget* PredicateEditor::addButtonForRow(int row) const
{
    return row >= 0 && row < int(m_views.size()) ? m_views.at(std::size_t(row))->addButton.data() : nullptr;
}

QWidget* PredicateEditor::removeButtonForRow(int row) const
{
    return row >= 0 && row < int(m_views.size()) ? m_views.at(std::size_t(row))->removeButton.data() : nullptr;
}

int PredicateEditor::simpleRowCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Node* node) { return node->type == RowType::Simple; }));
}

void PredicateEditor::takePendingTexts()
{
    for (std::size_t row = 0; row < m_views.size() && row < m_rows.size(); ++row) {
        Node& node = *m_rows.at(row);
        const QList<QWidget*>& values = m_views.at(row)->displayValues;
        if (auto* text = node.type == RowType::Simple && values.size() == 3 ? qobject_cast<QLineEdit*>(values.at(2)) : nullptr)
            node.value = text->text();
    }
}

void PredicateEditor::insertRow(int index, RowType type, int parentRow)
{
    if (m_templates.isEmpty())
        return;
    takePendingTexts();
    Node* parent = parentRow >= 0 && parentRow < numberOfRows() ? m_rows.at(std::size_t(parentRow)) : nullptr;
    if (parent && parent->type != RowType::Compound)
        return;
    std::vector<std::unique_ptr<Node>>& siblings = parent ? parent->children : m_roots;
    // Among the parent's rows, before the first that lies at or after the index.
    auto position = siblings.begin();
    while (position != siblings.end() && rowOf(position->get()) < index)
        ++position;
    std::unique_ptr<Node> node;
    if (type == RowType::Compound) {
        node = std::make_unique<Node>();
        node->type = RowType::Compound;
        std::unique_ptr<Node> first = newSimpleNode();
        first->parent = node.get();
        node->children.push_back(std::move(first));
    } else {
        node = newSimpleNode();
    }
    node->parent = parent;
    siblings.insert(position, std::move(node));
    flatten();
    userChanged(true);
}

void PredicateEditor::removeRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    Node* node = m_rows.at(std::size_t(row));
    int simpleRowsBelow = 0;
    std::function<void(const Node*)> count = [&](const Node* counted) {
        simpleRowsBelow += counted->type == RowType::Simple ? 1 : 0;
        for (const std::unique_ptr<Node>& child : counted->children)
            count(child.get());
    };
    count(node);
    // The editor always keeps one criterion.
    if (simpleRowsBelow >= simpleRowCount())
        return;
    takePendingTexts();
    // A group left without rows would match everything or nothing: it goes too.
    while (node->parent && node->parent->children.size() == 1)
        node = node->parent;
    std::vector<std::unique_ptr<Node>>& siblings = node->parent ? node->parent->children : m_roots;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [node](const std::unique_ptr<Node>& sibling) { return sibling.get() == node; }));
    flatten();
    userChanged(true);
}

void PredicateEditor::userChanged(bool rebuild)
{
    if (rebuild)
        rebuildRows();
    Q_EMIT rowsDidChange();
    Q_EMIT objectValueChanged();
}

void PredicateEditor::userChangedValue()
{
    Q_EMIT objectValueChanged();
}

namespace {

// A row's controls that take the focus, in their order in the row.
QList<QWidget*> focusableControls(const QWidget* row)
{
    QList<QWidget*> controls = row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls.removeIf([](const QWidget* control) { return control->focusPolicy() == Qt::NoFocus; });
    return controls;
}

} // namespace

std::optional<PredicateEditor::FocusPlace> PredicateEditor::focusPlace() const
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return std::nullopt;
    for (std::size_t row = 0; row < m_views.size(); ++row) {
        if (!m_views.at(row)->widget)
            continue;
        const QList<QWidget*> controls = focusableControls(m_views.at(row)->widget);
        for (qsizetype control = 0; control < controls.size(); ++control) {
            if (controls.at(control) == focused || controls.at(control)->isAncestorOf(focused))
                return FocusPlace{row, control};
        }
    }
    return std::nullopt;
}

void PredicateEditor::restoreFocus(const FocusPlace& place)
{
    if (m_views.empty() || !m_views.back()->widget)
        return;
    const QWidget* row = m_views.at(std::min(place.row, m_views.size() - 1))->widget;
    const QList<QWidget*> controls = focusableControls(row);
    if (controls.isEmpty())
        return;
    const qsizetype start = std::min(place.control, controls.size() - 1);
    // A disabled remove button hands the focus to the control before it, else after it.
    for (qsizetype distance = 0; distance < controls.size(); ++distance) {
        for (const qsizetype candidate : {start - distance, start + distance}) {
            if (candidate >= 0 && candidate < controls.size() && controls.at(candidate)->isEnabled()) {
                controls.at(candidate)->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
}

void PredicateEditor::rebuildRows()
{
    // A focused control that goes would hand the focus to whatever comes next in the window,
    // such as the toolbar's search field; the editor holds it until the new rows stand.
    const std::optional<FocusPlace> focused = focusPlace();
    if (focused)
        setFocus(Qt::OtherFocusReason);
    // The old controls may be the sender of the change that got us here, and their rows may
    // be gone: they tell nothing more as they go.
    for (const std::unique_ptr<RowView>& view : m_views) {
        if (!view->widget)
            continue;
        for (QObject* control : view->widget->findChildren<QObject*>())
            disconnect(control, nullptr, this, nullptr);
        view->widget->hide();
        view->widget->deleteLater();
    }
    m_views.clear();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        Node& node = *m_rows.at(row);
        auto view = std::make_unique<RowView>();
        view->widget = new QWidget(this);
        view->widget->setObjectName(QStringLiteral("predicateEditorRow%1").arg(row));
        auto* layout = new QHBoxLayout(view->widget);
        layout->setContentsMargins(4 + node.depth() * indentation, 2, 4, 2);
        layout->setSpacing(6);
        if (node.type == RowType::Compound)
            buildCompoundRow(*view, node);
        else
            buildSimpleRow(*view, node);
        layout->addStretch(1);
        addButtons(*view, node);
        view->widget->setGeometry(0, int(row) * m_rowHeight, width(), m_rowHeight);
        view->widget->show();
        m_views.push_back(std::move(view));
    }
    updateGeometry();
    if (focused)
        restoreFocus(*focused);
}

void PredicateEditor::buildCompoundRow(RowView& view, Node& node)
{
    auto* type = new QComboBox(view.widget);
    type->setObjectName(QStringLiteral("compoundType"));
    type->addItem(m_allTitle, int(store::CompoundType::And));
    type->addItem(m_anyTitle, int(store::CompoundType::Or));
    type->setCurrentIndex(node.compound == store::CompoundType::Or ? 1 : 0);
    connect(type, &QComboBox::activated, this, [this, &node, type](int index) {
        const auto chosen = store::CompoundType(type->itemData(index).toInt());
        if (chosen == node.compound)
            return;
        node.compound = chosen;
        userChanged(false);
    });
    auto* words = new QLabel(m_followingTitle, view.widget);
    view.widget->layout()->addWidget(type);
    view.widget->layout()->addWidget(words);
    view.displayValues = {type, words};
}

void PredicateEditor::buildSimpleRow(RowView& view, Node& node)
{
    // One menu of every template's key paths: choosing another template's key changes the
    // operators and the value field with it.
    auto* keys = new QComboBox(view.widget);
    keys->setObjectName(QStringLiteral("keyPath"));
    for (int index = 0; index < m_templates.size(); ++index) {
        const QList<std::pair<QString, QString>>& keyPaths = m_templates.at(index).keyPaths;
        for (int key = 0; key < keyPaths.size(); ++key) {
            keys->addItem(keyPaths.at(key).second, QVariantList{index, key});
            if (index == node.templateIndex && key == node.keyIndex)
                keys->setCurrentIndex(keys->count() - 1);
        }
    }
    connect(keys, &QComboBox::activated, this, [this, &node, keys](int choice) {
        const QVariantList picked = keys->itemData(choice).toList();
        const int templateIndex = picked.value(0).toInt();
        const int keyIndex = picked.value(1).toInt();
        if (templateIndex == node.templateIndex && keyIndex == node.keyIndex)
            return;
        const bool sameKind = m_templates.at(templateIndex).valueKind == m_templates.at(node.templateIndex).valueKind;
        const bool sameTemplate = templateIndex == node.templateIndex;
        node.templateIndex = templateIndex;
        node.keyIndex = keyIndex;
        if (!sameTemplate)
            node.operatorIndex = 0;
        if (!sameKind)
            node.value = defaultValue(m_templates.at(templateIndex));
        userChanged(!sameTemplate);
    });

    auto* operators = new QComboBox(view.widget);
    operators->setObjectName(QStringLiteral("operator"));
    const PredicateEditorRowTemplate& rowTemplate = m_templates.at(node.templateIndex);
    for (const auto& [op, title] : rowTemplate.operators)
        operators->addItem(title, int(op));
    operators->setCurrentIndex(node.operatorIndex);
    connect(operators, &QComboBox::activated, this, [this, &node](int choice) {
        if (choice == node.operatorIndex)
            return;
        node.operatorIndex = choice;
        userChanged(false);
    });

    QWidget* value = makeValueEditor(node, view.widget);
    view.widget->layout()->addWidget(keys);
    view.widget->layout()->addWidget(operators);
    view.widget->layout()->addWidget(value);
    view.displayValues = {keys, operators, value};
}

QWidget* PredicateEditor::makeValueEditor(Node& node, QWidget* parent)
{
    const PredicateEditorRowTemplate& rowTemplate = m_templates.at(node.templateIndex);
    switch (rowTemplate.valueKind) {
    case PredicateEditorRowTemplate::ValueKind::Date: {
        auto* date = new DatePicker(parent);
        date->setDate(node.value.toDate());
        connect(date, &QDateEdit::dateChanged, this, [this, &node](const QDate& chosen) {
            if (chosen == node.value.toDate())
                return;
            node.value = chosen;
            userChangedValue();
        });
        return date;
    }
    case PredicateEditorRowTemplate::ValueKind::Number: {
        auto* number = new QSpinBox(parent);
        number->setRange(rowTemplate.minimum, rowTemplate.maximum);
        number->setValue(int(node.value.toLongLong()));
        connect(number, &QSpinBox::valueChanged, this, [this, &node](int chosen) {
            if (chosen == node.value.toLongLong())
                return;
            node.value = qint64(chosen);
            userChangedValue();
        });
        return number;
    }
    case PredicateEditorRowTemplate::ValueKind::String:
        break;
    }
    auto* text = new QLineEdit(parent);
    text->setMinimumWidth(140);
    text->setText(node.value.toString());
    // The text counts once the user is done with it, not at every key.
    connect(text, &QLineEdit::editingFinished, this, [this, &node, text] {
        if (text->text() == node.value.toString())
            return;
        node.value = text->text();
        userChangedValue();
    });
    return text;
}

void PredicateEditor::addButtons(RowView& view, Node& node)
{
    view.removeButton = new QToolButton(view.widget);
    view.removeButton->setObjectName(QStringLiteral("removeRow"));
    view.removeButton->setText(QStringLiteral("−"));
    view.removeButton->setAutoRaise(true);
    connect(view.removeButton, &QToolButton::clicked, this, [this, &node] { removeRow(rowOf(&node)); });
    view.addButton = new QToolButton(view.widget);
    view.addButton->setObjectName(QStringLiteral("addRow"));
    view.addButton->setText(QStringLiteral("+"));
    view.addButton->setAutoRaise(true);
    view.addButton->setPopupMode(QToolButton::MenuButtonPopup);
    // A compound row adds below itself, a simple row after itself.
    auto add = [this, &node](RowType type) {
        const int row = rowOf(&node);
        if (node.type == RowType::Compound) {
            insertRow(row + 1, type, row);
            return;
        }
        int after = row + 1;
        while (after < numberOfRows() && m_rows.at(std::size_t(after))->depth() > node.depth())
            ++after;
        insertRow(after, type, rowOf(node.parent));
    };
    connect(view.addButton, &QToolButton::clicked, this, [add] { add(RowType::Simple); });
    auto* menu = new QMenu(view.addButton);
    connect(menu->addAction(m_addCriterionTitle), &QAction::triggered, this, [add] { add(RowType::Simple); });
    connect(menu->addAction(m_addGroupTitle), &QAction::triggered, this, [add] { add(RowType::Compound); });
    view.addButton->setMenu(menu);
    view.widget->layout()->addWidget(view.removeButton);
    view.widget->layout()->addWidget(view.addButton);
    // The top-level compound and the last criterion stay.
    const bool removable = (node.type == RowType::Compound ? node.parent != nullptr : simpleRowCount() > 1);
    view.removeButton->setEnabled(removable);
}

void PredicateEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (std::size_t row = 0; row < m_views.size(); ++row) {
        if (m_views.at(row)->widget)
            m_views.at(row)->widget->setGeometry(0, int(row) * m_rowHeight, width(), m_rowHeight);
    }
}

QSize PredicateEditor::sizeHint() const
{
    return QSize(560, numberOfRows() * m_rowHeight);
}

} // namespace appkit
