#include "SearchEditViewController.h"

#include "SearchDatePredicateEditorRowTemplate.h"
#include "SearchPredicateValueTransformer.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/LayoutOnResizeView.h"

#include <QDateEdit>

namespace {

const QString emptyPagePredicate = QStringLiteral("Page CONTAINS ''");

} // namespace

SearchEditViewController::SearchEditViewController(QObject* parent)
    : appkit::ViewController(parent)
{
    setNibName(QStringLiteral("SearchEditView"));
}

SearchEditViewController::~SearchEditViewController() = default;

bool SearchEditViewController::initWithSearch(Search* search)
{
    m_search = dynamic_cast<PredicateSearch*>(search);
    if (!m_search)
        return false;
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_search)));
    return true;
}

QList<appkit::PredicateEditorRowTemplate> SearchEditViewController::rowTemplates() const
{
    auto text = [this](const QString& key) { return LocalizationAdditions::localizedStringForKey(this, key); };
    using Op = store::ComparisonOperator;
    appkit::PredicateEditorRowTemplate contains;
    for (const char* key : {"Page", "Text", "Topics", "Emails", "Contacts", "Websites", "News", "Chats", "Applications", "Places"}) {
        const QString keyPath = QString::fromLatin1(key);
        contains.keyPaths.append({keyPath, text(QStringLiteral("Key_") + keyPath)});
    }
    contains.operators = {{Op::Contains, text(QStringLiteral("Operator_Contains"))}};

    auto orderOperators = [&text](const QString& kind) {
        QList<std::pair<Op, QString>> operators;
        for (const auto& [op, name] : {std::pair{Op::LessThan, "Less"}, std::pair{Op::LessThanOrEqualTo, "LessOrEqual"},
                                       std::pair{Op::GreaterThan, "Greater"}, std::pair{Op::GreaterThanOrEqualTo, "GreaterOrEqual"},
                                       std::pair{Op::EqualTo, "Equal"}, std::pair{Op::NotEqualTo, "NotEqual"}})
            operators.append({op, text(kind + QStringLiteral("Operator_") + QString::fromLatin1(name))});
        return operators;
    };
    const SearchDatePredicateEditorRowTemplate date(text(QStringLiteral("Key_Date")), orderOperators(QStringLiteral("Date")), m_templateDate);

    appkit::PredicateEditorRowTemplate feeling;
    feeling.keyPaths = {{QStringLiteral("Feeling"), text(QStringLiteral("Key_Feeling"))}};
    feeling.operators = orderOperators(QStringLiteral("Feeling"));
    feeling.valueKind = appkit::PredicateEditorRowTemplate::ValueKind::Number;
    feeling.minimum = -2;
    feeling.maximum = 2;
    return {contains, date, feeling};
}

QWidget* SearchEditViewController::loadView()
{
    auto* root = new LayoutOnResizeView([controller = QPointer<SearchEditViewController>(this)] {
        if (controller)
            controller->layoutEditor();
    });
    root->setObjectName(nibName());
    m_predicateEditor = new appkit::PredicateEditor(root);
    m_predicateEditor->setObjectName(QStringLiteral("predicateEditor"));
    return root;
}

void SearchEditViewController::viewDidLoad()
{
    m_awaked = true;
    m_templateDate = QDate(1970, 1, 1);
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_predicateEditor->setRowTemplates(rowTemplates());
    m_predicateEditor->setCompoundTitles(text("Compound_All"), text("Compound_Any"), text("Compound_Following"));
    m_predicateEditor->setAddTitles(text("Add_Criterion"), text("Add_Group"));

    if (m_search->predicate().trimmed().isEmpty())
        m_search->setPredicate(emptyPagePredicate);
    searchPredicateChanged();
    m_predicateObservation = m_search->observe(QStringLiteral("predicate"), [this](const store::Change&) { searchPredicateChanged(); });
    connect(m_predicateEditor, &appkit::PredicateEditor::rowsDidChange, this, &SearchEditViewController::ruleEditorRowsDidChange);
    connect(m_predicateEditor, &appkit::PredicateEditor::objectValueChanged, this, &SearchEditViewController::editorValueChanged);
    view()->resize(std::max(view()->width(), m_predicateEditor->sizeHint().width() + 2 * margin), view()->height());
    ruleEditorRowsDidChange();
}

void SearchEditViewController::searchPredicateChanged()
{
    // What the editor wrote itself comes back here: the rows stay as the user left them.
    if (SearchPredicateValueTransformer::reverseTransformedValue(m_predicateEditor->objectValue()) == m_search->predicate())
        return;
    const std::optional<store::Predicate> stored = SearchPredicateValueTransformer::transformedValue(m_search->predicate());
    // A single criterion is shown under a compound row, so that more can join it.
    const bool shown = stored
        && m_predicateEditor->setObjectValue(stored->kind() == store::Predicate::Kind::Compound
                                                 ? *stored
                                                 : store::Predicate::compound(store::CompoundType::And, {*stored}));
    // A text that does not parse, or criteria the editor does not offer, leave the first rows
    // of a new search, unwritten until the user changes them.
    if (!shown && m_predicateEditor->numberOfRows() == 0)
        m_predicateEditor->setObjectValue(store::Predicate::compound(store::CompoundType::And, {store::Predicate::parse(emptyPagePredicate)}));
    layoutEditor();
}

void SearchEditViewController::ruleEditorRowsDidChange()
{
    for (int row = 0; row < m_predicateEditor->numberOfRows(); ++row) {
        for (QWidget* control : m_predicateEditor->displayValuesForRow(row)) {
            auto* picker = qobject_cast<QDateEdit*>(control);
            if (picker && picker->date() == m_templateDate)
                picker->setDate(DateAdditions::currentDiaryDate().date());
        }
    }
    layoutEditor();
}

void SearchEditViewController::layoutEditor()
{
    if (!m_predicateEditor)
        return;
    const float height = float(m_predicateEditor->numberOfRows()) * float(m_predicateEditor->rowHeight());
    const int width = std::max(0, view()->width() - 2 * margin);
    m_predicateEditor->setGeometry(margin, margin, width, int(height));
    const int viewHeight = int(height) + 2 * margin;
    if (view()->height() != viewHeight)
        view()->resize(view()->width(), viewHeight);
}

void SearchEditViewController::editorValueChanged()
{
    const std::optional<QString> format = SearchPredicateValueTransformer::reverseTransformedValue(m_predicateEditor->objectValue());
    if (m_search && format && *format != m_search->predicate())
        m_search->setPredicate(*format);
}

void SearchEditViewController::makeFirstResponder()
{
    const int firstCriterion = m_predicateEditor && m_predicateEditor->numberOfRows() > 1 ? 1 : 0;
    for (QWidget* control : m_predicateEditor ? m_predicateEditor->displayValuesForRow(firstCriterion) : QList<QWidget*>())
        control->setFocus(Qt::OtherFocusReason);
}

void SearchEditViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        m_predicateObservation.cancel();
        if (m_predicateEditor)
            disconnect(m_predicateEditor, nullptr, this, nullptr);
        m_search = nullptr;
    }
    appkit::ViewController::dispose();
}
