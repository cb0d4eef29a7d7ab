#include "ChatElementViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "Core/model/ItemTimes.h"
#include "platform/objectstore/Context.h"

#include <QMenu>

namespace {

std::unique_ptr<ChatClientBridge>& sharedBridge()
{
    static std::unique_ptr<ChatClientBridge> bridge = std::make_unique<ChatClientBridge>();
    return bridge;
}

} // namespace

ChatClientBridge& ChatClientBridge::shared()
{
    return *sharedBridge();
}

void ChatClientBridge::replaceShared(std::unique_ptr<ChatClientBridge> bridge)
{
    sharedBridge() = bridge ? std::move(bridge) : std::make_unique<ChatClientBridge>();
}

QVariant ChatItemStartedTimeValueTransformer::transformedValue(const QVariant& value) const
{
    return ItemTimes::shortTime(value.toDateTime());
}

ChatElementTableView::ChatElementTableView(ChatElementViewController* controller, QWidget* parent)
    : ElementItemTableView(MenuSelection::ClickedRowAlone, parent)
{
    setDeleteAction([controller] { controller->deleteSelectedItems(); });
}

ChatElementViewController::ChatElementViewController(QObject* parent)
    : ListElementViewController(parent)
{
}

ChatElementViewController::~ChatElementViewController() = default;

bool ChatElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("ChatElementView"));
}

QWidget* ChatElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_tableView = new ChatElementTableView(this);
    const QList<appkit::TableColumn> columns{
        {QStringLiteral("partner"), text("ColumnPartner"), appkit::TableColumn::keyPath(QStringLiteral("partner")), store::SortDescriptor{QStringLiteral("partner")}, 0},
        {QStringLiteral("startedDate"), text("ColumnStarted"),
         appkit::TableColumn::keyPath(QStringLiteral("startedDate"), [](const QVariant& date) { return ChatItemStartedTimeValueTransformer().transformedValue(date); }),
         store::SortDescriptor{QStringLiteral("startedDate")}, 80},
        {QStringLiteral("duration"), text("ColumnDuration"), appkit::TableColumn::keyPath(ChatElementItem::durationKey), std::nullopt, 100},
    };
    m_rootView = makeTableView(m_tableView, columns, 1);
    m_emptyViewTodayOrFuture = makeEmptyView(QStringLiteral("EmptyViewTodayOrFuture"));
    m_emptyViewPast = makeEmptyView(QStringLiteral("EmptyViewPast"));
    m_tableView->setDoubleClickAction([this](int row) { doubleClick(dynamic_cast<ChatElementItem*>(itemAtRow(row))); });
    auto* menu = new QMenu(m_tableView);
    QAction* open = menu->addAction(text("MenuOpen"), this, &ChatElementViewController::openSelectedChat);
    menu->addSeparator();
    QAction* remove = menu->addAction(text("MenuDelete"), this, &ChatElementViewController::deleteSelectedItems);
    // Deleting wants a row; nothing else is offered here.
    connect(menu, &QMenu::aboutToShow, this, [this, open, remove] {
        open->setEnabled(false);
        remove->setEnabled(m_tableView->hasSelection());
    });
    m_tableView->setContextMenu(menu);
    return container;
}

void ChatElementViewController::viewDidLoad()
{
    bindElement();
    m_currentDayObservation = connect(&CurrentDayDetector::sharedDetector(), &CurrentDayDetector::currentDayChanged, this, &ChatElementViewController::updateVisibleView);
    setAwaked();
}

void ChatElementViewController::bindElement()
{
    bindItems(ItemsElement::defaultItemsKey, std::make_unique<ChatSummaryLineValueTransformer>());
    updateVisibleView();
}

// The outlets' names read the other way round from the days they serve: the "past" view is
// the one of days after today.
QWidget* ChatElementViewController::chooseVisibleView() const
{
    if (element() && !element()->isEmpty())
        return m_rootView;
    const QDateTime date = elementDate();
    return date.isValid() && date > CurrentDayDetector::sharedDetector().currentDay() ? m_emptyViewPast.data() : m_emptyViewTodayOrFuture.data();
}

void ChatElementViewController::deleteSelectedItems()
{
    confirmDeletion(this, arrayController()->selectedObjects(), &ChatElementViewController::deleteSelectedItemsWithoutWarning);
}

void ChatElementViewController::deleteSelectedItemsWithoutWarning()
{
    store::Context* context = element() ? element()->managedObjectContext() : nullptr;
    if (!context)
        return;
    for (ChatElementItem* item : selectedItemsOf<ChatElementItem>())
        context->deleteObject(item);
    ContextAdditions::save(*context);
}

bool ChatElementViewController::openChat(ChatElementItem* item, bool firstOnly)
{
    ChatClientBridge& bridge = ChatClientBridge::shared();
    bool found = false;
    for (const QString& handle : bridge.buddyHandles()) {
        if (handle != item->partnerID())
            continue;
        bridge.showChatChooserFor(handle);
        found = true;
        if (firstOnly)
            break;
    }
    if (!found)
        log(QStringLiteral("not found"));
    return found;
}

void ChatElementViewController::doubleClick(ChatElementItem* item)
{
    if (item)
        openChat(item, true);
}

void ChatElementViewController::openSelectedChat()
{
    for (ChatElementItem* item : selectedItemsOf<ChatElementItem>())
        openChat(item, false);
}

void ChatElementViewController::dispose()
{
    disconnect(m_currentDayObservation);
    ListElementViewController::dispose();
}
