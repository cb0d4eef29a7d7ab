#include "MainWindowController.h"

#include "MainWindow.h"
#include "SearchTextField.h"

#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/ViewController.h"
#include "platform/objectstore/Context.h"

#include <QToolBar>

#include <algorithm>

// The toolbar's search: the text searched for over the whole diary through the store's one
// temporary search, shown on a search page while the sidebar's selection waits.

namespace {

const QString textKey = QStringLiteral("text");
const QString dayKey = QStringLiteral("Day");
const QString pageKeyPath = QStringLiteral("Page");
const QString emptyPagePredicate = QStringLiteral("Page CONTAINS ''");

// Marks the window as busy putting up a search page until the guard goes, also when an
// exception passes.
class SettingUpSearchView {
public:
    explicit SettingUpSearchView(MainWindowController& controller)
        : m_controller(controller)
    {
        m_controller.setCurrentlySettingUpSearchView(true);
    }
    ~SettingUpSearchView() { m_controller.setCurrentlySettingUpSearchView(false); }
    SettingUpSearchView(const SettingUpSearchView&) = delete;
    SettingUpSearchView& operator=(const SettingUpSearchView&) = delete;

private:
    MainWindowController& m_controller;
};

bool comparesKeyPath(const store::Predicate& predicate, const QString& keyPath)
{
    if (predicate.kind() == store::Predicate::Kind::Comparison)
        return predicate.leftExpression() == store::Expression::keyPath(keyPath);
    if (predicate.kind() != store::Predicate::Kind::Compound)
        return false;
    const QList<store::Predicate>& subpredicates = predicate.subpredicates();
    return std::any_of(subpredicates.begin(), subpredicates.end(), [&keyPath](const store::Predicate& sub) { return comparesKeyPath(sub, keyPath); });
}

} // namespace

void MainWindowController::selectSearchTool()
{
    if (!m_window || !m_searchField)
        return;
    m_window->toolbar()->show();
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    m_searchField->selectAll();
}

ManagedObjectViewDescriptor::Pointer MainWindowController::shownSearchPageDescriptor() const
{
    auto descriptor = m_containerView ? std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(m_containerView->descriptor()) : nullptr;
    return descriptor && descriptor->viewControllerClassName() == searchViewControllerClass ? descriptor : nullptr;
}

PredicateSearch* MainWindowController::temporarySearch()
{
    Diary* diary = m_databaseController ? m_databaseController->diary() : nullptr;
    store::Context* context = diary ? diary->managedObjectContext() : nullptr;
    if (!context)
        return nullptr;
    QList<PredicateSearch*> found = ContextAdditions::fetchObjectsOf<PredicateSearch>(*context, store::Predicate::parse(QStringLiteral("temporary=YES")));
    if (!found.isEmpty()) {
        // An older version could leave more than one: the first stays.
        for (qsizetype i = 1; i < found.size(); ++i)
            context->deleteObject(found.at(i));
        return found.first();
    }
    PredicateSearch* search = PredicateSearch::insert(context);
    search->setTemporary(true);
    search->setTitle(QStringLiteral(""));
    search->setPredicate(emptyPagePredicate);
    search->setDiary(diary);
    return search;
}

void MainWindowController::search()
{
    if (!m_searchField || !m_containerView)
        return;
    const QString text = m_searchField->text().trimmed();
    const ManagedObjectViewDescriptor::Pointer searchPage = shownSearchPageDescriptor();
    if (searchPage) {
        if (text.isEmpty()) {
            setViewDescriptor(nullptr);
            if (m_selectionSidebar)
                m_selectionSidebar->restoreSelection();
            return;
        }
        if (searchPage->stateValue(textKey).toString() == text)
            return;
    } else if (text.isEmpty()) {
        return;
    }

    PredicateSearch* search = temporarySearch();
    if (!search)
        return;
    // Only the searched text changes: a period chosen on the page stays. A stored predicate
    // that does not parse, or holds no text to replace, would never search again: it starts over.
    std::optional<store::Predicate> stored = search->parsedPredicate();
    if (!stored || !comparesKeyPath(*stored, pageKeyPath))
        stored = store::Predicate::parse(emptyPagePredicate);
    const QString format
        = copyPredicate(stored, store::Expression::constant(text), store::Expression::keyPath(pageKeyPath))->predicateFormat();
    if (format != search->predicate()) {
        search->setPredicate(format);
        search->setTitle(text);
    }
    search->managedObjectContext()->processPendingChanges();

    if (searchPage && searchPage->object() == search) {
        searchPage->setStateValue(textKey, text);
        return;
    }

    const auto* dayPage = dynamic_cast<const DayPage*>(m_containerView->currentViewController());
    const QDateTime day = dayPage ? dayPage->calendarDay() : QDateTime();
    const SettingUpSearchView settingUp(*this);
    if (m_selectionSidebar) {
        m_selectionSidebar->saveSelection();
        m_selectionSidebar->removeSelection();
    }
    const ManagedObjectViewDescriptor::Pointer descriptor = ManagedObjectViewDescriptor::make({}, searchViewControllerClass, search);
    descriptor->setDatabase(m_databaseController);
    descriptor->setStateValue(textKey, text);
    if (day.isValid())
        descriptor->setStateValue(dayKey, day);
    setViewDescriptor(descriptor);
}

std::optional<store::Predicate> MainWindowController::copyPredicate(const std::optional<store::Predicate>& predicate,
                                                                    const std::optional<store::Expression>& right,
                                                                    const std::optional<store::Expression>& left)
{
    if (!predicate)
        return std::nullopt;
    if (!right || !left)
        return predicate;
    switch (predicate->kind()) {
    case store::Predicate::Kind::Compound: {
        QList<store::Predicate> subpredicates;
        for (const store::Predicate& subpredicate : predicate->subpredicates())
            subpredicates.append(*copyPredicate(subpredicate, right, left));
        return store::Predicate::compound(predicate->compoundType(), subpredicates);
    }
    case store::Predicate::Kind::Comparison:
        if (predicate->leftExpression().description() == left->description())
            return store::Predicate::comparison(*left, *right, predicate->operatorType(), predicate->comparisonModifier(), predicate->options());
        return predicate;
    default:
        return predicate;
    }
}
