#include "NewsElementViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "Core/model/ItemTimes.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/system/Workspace.h"

#include <QMenu>

bool NewsElementItemMacOSURLOpener::openURL(NewsElementItem* item)
{
    if (!item || item->url().isEmpty())
        return false;
    const QUrl address(item->url());
    if (!address.isValid())
        return false;
    return sys::Workspace::shared()->openURL(address);
}

QVariant NewsElementItemTimeValueFormatter::transformedValue(const QVariant& value) const
{
    return ItemTimes::shortTime(value.toDateTime());
}

NewsElementViewController::NewsElementViewController(QObject* parent)
    : ListElementViewController(parent)
{
}

NewsElementViewController::~NewsElementViewController() = default;

bool NewsElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("NewsElementView"));
}

NewsElement* NewsElementViewController::newsElement() const
{
    return dynamic_cast<NewsElement*>(element());
}

store::Predicate NewsElementViewController::filterPredicate()
{
    return store::Predicate::parse(QStringLiteral("userDeleted==0"));
}

QWidget* NewsElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_tableView = new NewsElementItemTableView;
    const QList<appkit::TableColumn> columns{
        {QStringLiteral("title"), text("ColumnTitle"), appkit::TableColumn::keyPath(QStringLiteral("title")), store::SortDescriptor{QStringLiteral("title")}, 0},
        {QStringLiteral("date"), text("ColumnTime"),
         appkit::TableColumn::keyPath(QStringLiteral("date"), [](const QVariant& date) { return NewsElementItemTimeValueFormatter().transformedValue(date); }),
         store::SortDescriptor{QStringLiteral("date")}, 70},
    };
    arrayController()->setFilterPredicate(filterPredicate());
    m_dataView = makeTableView(m_tableView, columns, 1);
    m_emptyView = makeEmptyView(QStringLiteral("EmptyView"));
    m_tableView->setDeleteAction([this] { deleteSelectedItems(); });
    m_tableView->setDoubleClickAction([this](int) { openURL(selectedItemsOf<NewsElementItem>()); });
    auto* menu = new QMenu(m_tableView);
    menu->addAction(text("MenuOpen"), this, [this] { openURL(selectedItemsOf<NewsElementItem>()); });
    menu->addSeparator();
    menu->addAction(text("MenuDelete"), this, &NewsElementViewController::deleteSelectedItems);
    m_tableView->setContextMenu(menu);
    return container;
}

void NewsElementViewController::viewDidLoad()
{
    bindElement();
    setAwaked();
}

void NewsElementViewController::bindElement()
{
    bindItems(ItemsElement::defaultItemsKey, std::make_unique<NewsSummaryLineValueTransformer>());
    updateVisibleView();
}

QWidget* NewsElementViewController::chooseVisibleView() const
{
    return !element() || element()->isEmpty() ? m_emptyView.data() : m_dataView.data();
}

void NewsElementViewController::openURL(const QList<NewsElementItem*>& items)
{
    for (NewsElementItem* item : items)
        NewsElementItemMacOSURLOpener::openURL(item);
}

void NewsElementViewController::deleteSelectedItems()
{
    confirmDeletion(this, arrayController()->selectedObjects(), &NewsElementViewController::deleteSelectedItemsWithoutWarning);
}

void NewsElementViewController::deleteSelectedItemsWithoutWarning()
{
    const QList<NewsElementItem*> items = selectedItemsOf<NewsElementItem>();
    UndoController* undo = UndoController::ofDay(elementDay());
    if (items.isEmpty() || !undo)
        return;
    undo->deleteNewsItems(items);
    if (store::Context* context = element()->managedObjectContext())
        ContextAdditions::save(*context);
}
