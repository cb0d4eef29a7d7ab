#include "ListElementViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Element.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/sheets/DeleteWarningSheet.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QHeaderView>
#include <QPalette>

namespace {

constexpr int emptyViewHeight = 34;

} // namespace

ListElementViewController::ListElementViewController(QObject* parent)
    : ElementViewController(parent)
    , m_arrayController(new ElementItemsArrayController(this))
{
}

ListElementViewController::~ListElementViewController()
{
    if (m_watchesCurrentDay)
        dayDetector().removeObserver(this);
}

ContainerView* ListElementViewController::makeContainerView()
{
    m_containerView = new ContainerView;
    m_containerView->resize(400, emptyViewHeight);
    // The content takes the box's width; the box takes the content's height.
    m_containerView->setWidthSizeMode(0);
    m_containerView->setHeightSizeMode(1);
    return m_containerView;
}

QWidget* ListElementViewController::makeTableView(ElementItemTableView* table, const QList<appkit::TableColumn>& columns, int defaultColumn,
                                                  appkit::ArrayController* controller)
{
    appkit::ArrayController* rows = controller ? controller : m_arrayController;
    if (defaultColumn >= 0 && defaultColumn < columns.size() && columns.at(defaultColumn).sortDescriptorPrototype)
        rows->setSortDescriptors({*columns.at(defaultColumn).sortDescriptorPrototype});
    auto* model = new appkit::ArrayTableModel(rows, columns, table);
    if (!controller)
        m_tableModel = model;
    auto* holder = new PageTableScrollView;
    holder->resize(400, 60);
    holder->setWidget(table);
    table->setModel(model);
    model->bindSelection(table);
    table->setHighlightingDelegate(this);
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(false);
    for (int column = 0; column < columns.size(); ++column) {
        if (columns.at(column).width > 0) {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, columns.at(column).width);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        }
    }
    table->awakeFromNib();
    m_tables.append(table);
    if (!m_tableView)
        m_tableView = table;
    keepView(holder);
    return holder;
}

QLabel* ListElementViewController::makeEmptyView(const QString& textKey)
{
    return keepEmptyView(new QLabel(LocalizationAdditions::localizedStringForKey(this, textKey)), textKey);
}

QLabel* ListElementViewController::keepEmptyView(QLabel* label, const QString& textKey)
{
    label->setObjectName(textKey);
    label->setContentsMargins(12, 0, 12, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(colours);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    label->resize(400, emptyViewHeight);
    keepView(label);
    return label;
}

void ListElementViewController::keepView(QWidget* view)
{
    adoptView(view);
}

void ListElementViewController::bindItems(const QString& itemsKey, std::unique_ptr<SummaryLineValueTransformer> summary)
{
    m_arrayController->bindContent(element(), itemsKey);
    m_arrangementConnection = connect(m_arrayController, &appkit::ArrayController::arrangedObjectsChanged, this, &ListElementViewController::updateVisibleView);
    watchEmptiness();
    if (summary)
        bindSummaryLine(m_arrayController, std::move(summary));
}

void ListElementViewController::watchEmptiness()
{
    if (Element* shown = element()) {
        m_emptinessObservation = shown->observe(Element::isEmptyKey, [this](const store::Change& change) {
            if (!change.isPrior)
                updateVisibleView();
        });
    }
}

void ListElementViewController::bindSummaryLine(appkit::ArrayController* controller, std::unique_ptr<SummaryLineValueTransformer> summary)
{
    unbindSummaryLine();
    m_summaryTransformer = std::move(summary);
    const auto update = [this, controller] {
        if (m_summaryTransformer)
            setSummaryLine(m_summaryTransformer->transformedValue(controller->arrangedObjects()).toString());
    };
    m_summaryConnection = connect(controller, &appkit::ArrayController::arrangedObjectsChanged, this, update);
    update();
}

void ListElementViewController::unbindSummaryLine()
{
    disconnect(m_summaryConnection);
    m_summaryTransformer.reset();
}

void ListElementViewController::watchCurrentDay()
{
    const QDateTime date = elementDate();
    if (!date.isValid())
        return;
    dayDetector().addObserver(this, date);
    m_watchesCurrentDay = true;
}

CurrentDayDetector& ListElementViewController::dayDetector() const
{
    return m_dayDetector ? *m_dayDetector : CurrentDayDetector::sharedDetector();
}

void ListElementViewController::setDayDetector(CurrentDayDetector& detector)
{
    CurrentDayDetector& previous = dayDetector();
    m_dayDetector = &detector;
    if (!m_watchesCurrentDay || &previous == &detector)
        return;
    previous.removeObserver(this);
    detector.addObserver(this, elementDate());
    // The new detector may see another day as today.
    currentDayDetectorChangedForDay(detector, elementDate());
}

void ListElementViewController::currentDayDetectorChangedForDay(CurrentDayDetector&, const QDateTime&)
{
    updateVisibleView();
}

Day* ListElementViewController::elementDay() const
{
    return element() ? element()->day() : nullptr;
}

QDateTime ListElementViewController::elementDate() const
{
    Day* day = elementDay();
    return day ? day->date() : QDateTime();
}

QWidget* ListElementViewController::visibleView() const
{
    return m_containerView ? m_containerView->contentView() : nullptr;
}

void ListElementViewController::updateVisibleView()
{
    if (!m_containerView)
        return;
    m_containerView->setContentView(chooseVisibleView());
}

void ListElementViewController::highlight(const SearchHighlight::List& highlights)
{
    const QString key = highlightKey();
    if (key.isEmpty()) {
        ElementViewController::highlight(highlights);
        return;
    }
    QSet<const store::ManagedObject*> highlighted;
    for (const SearchHighlight::Pointer& highlight : highlights) {
        if (!highlight)
            continue;
        if (auto* object = highlight->userInfo().value(key).value<store::ManagedObject*>())
            highlighted.insert(object);
    }
    m_highlighted = highlighted;
    redrawTables();
}

const store::ManagedObject* ListElementViewController::highlightedObjectOfRow(int row) const
{
    return itemAtRow(row);
}

bool ListElementViewController::shouldHighlightRow(PageTableView*, int row)
{
    if (m_highlighted.isEmpty())
        return false;
    const store::ManagedObject* object = highlightedObjectOfRow(row);
    return object && m_highlighted.contains(object);
}

store::ManagedObject* ListElementViewController::itemAtRow(int row) const
{
    const QVariantList& arranged = m_arrayController->arrangedObjects();
    return row >= 0 && row < arranged.size() ? arranged.at(row).value<store::ManagedObject*>() : nullptr;
}

void ListElementViewController::redrawTables()
{
    for (const QPointer<PageTableView>& table : std::as_const(m_tables)) {
        if (table)
            table->viewport()->update();
    }
}

QWidget* ListElementViewController::sheetWindow() const
{
    const QWidget* shown = m_containerView ? static_cast<const QWidget*>(m_containerView) : nullptr;
    return shown ? shown->window() : nullptr;
}

void ListElementViewController::confirmDeletion(const QObject* actingObject, const QVariantList& selection,
                                                std::function<void()> deleteWithoutWarning)
{
    if (selection.isEmpty())
        return;
    auto* warning = new DeleteWarningSheet;
    warning->setMessageTitle(LocalizationAdditions::localizedStringForKey(actingObject, QStringLiteral("confirm_delete")));
    warning->setShowCheckbox(false);
    QPointer<const QObject> acting = actingObject;
    warning->beginSheetModalForWindow(sheetWindow(), [acting, deleteWithoutWarning = std::move(deleteWithoutWarning)](AlertSheet&) {
        if (acting)
            deleteWithoutWarning();
    });
}

bool ListElementViewController::deleteSelectedItemsBetweenSaves(const QString& itemsName)
{
    store::Context* context = element() ? element()->managedObjectContext() : nullptr;
    if (!context)
        return true;
    if (!ContextAdditions::save(*context)) {
        log(QStringLiteral("unable to save before deleting %@"), itemsName);
        return false;
    }
    try {
        for (store::ManagedObject* item : m_arrayController->selectedItems())
            context->deleteObject(item);
        if (ContextAdditions::saveAndRollbackOnError(*context))
            return true;
        log(QStringLiteral("unable to save after deleting %@"), itemsName);
    } catch (const foundation::Exception& exception) {
        log(QStringLiteral("unable to delete items: %@"), exception);
        context->rollback();
    }
    return false;
}

void ListElementViewController::unbindElement()
{
    unbindSummaryLine();
    disconnect(m_arrangementConnection);
    m_emptinessObservation.cancel();
    m_arrayController->unbindContent();
    m_arrayController->setSelectionIndexes({});
    if (m_watchesCurrentDay) {
        dayDetector().removeObserver(this);
        m_watchesCurrentDay = false;
    }
    if (!m_highlighted.isEmpty()) {
        m_highlighted.clear();
        redrawTables();
    }
}

void ListElementViewController::dispose()
{
    if (m_awaked) {
        unbindElement();
        m_awaked = false;
    }
    ElementViewController::dispose();
}
