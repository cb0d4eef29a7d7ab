#include "WebsitesTableViews.h"

#include "WebsitesElementViewController.h"
#include "WebsitesValueTransformers.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElementItem.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/appkit/ArrayController.h"
#include "platform/system/Workspace.h"

#include <QMenu>

namespace {

// More pages than this show their deletion's progress.
constexpr qsizetype quietDeletions = 3;

} // namespace

WebsitesTableView::WebsitesTableView(WebsitesElementViewController* controller, appkit::ArrayController* rows, QWidget* parent)
    : ElementItemTableView(MenuSelection::KeepingSelection, parent)
    , m_controller(controller)
    , m_rows(rows)
{
    setDeleteAction([this] { deleteSelectedWebsites(); });
    setDoubleClickAction([this](int) { openSelectedWebsites(); });
    auto* menu = new QMenu(this);
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_openAction = menu->addAction(text("MenuOpen"), this, &WebsitesTableView::openSelectedWebsites);
    menu->addSeparator();
    m_deleteAction = menu->addAction(text("MenuDelete"), this, &WebsitesTableView::deleteSelectedWebsites);
    setContextMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &WebsitesTableView::validateMenuItems);
}

WebsitesTableView::~WebsitesTableView() = default;

void WebsitesTableView::validateMenuItems()
{
    const bool selected = m_rows && !m_rows->selectionIndexes().isEmpty();
    m_openAction->setEnabled(selected);
    m_deleteAction->setEnabled(selected);
}

void WebsitesTableView::openSelectedWebsites()
{
    for (const QUrl& address : selectedAddresses()) {
        if (!address.isValid())
            continue;
        if (!sys::Workspace::shared()->openURL(address))
            m_controller->log(QStringLiteral("unable to open url %@"), address.toString());
    }
}

void WebsitesTableView::deleteSelectedWebsites()
{
    if (!m_rows)
        return;
    m_controller->confirmDeletion(this, m_rows->selectedObjects(), &WebsitesTableView::deleteSelectedWebsitesWithoutWarning);
}

void WebsitesTableView::deleteSelectedWebsitesWithoutWarning()
{
    const QList<WebsitesElementItem*> pages = selectedPages();
    UndoController* undo = UndoController::ofDay(m_controller->elementDay());
    if (pages.isEmpty() || !undo)
        return;
    m_deleteProgressSheet.reset(pages.size() > quietDeletions ? ProgressSheetController::startedProgressSheet(window()) : nullptr);
    try {
        undo->deleteWebsiteItems(pages, m_deleteProgressSheet ? this : nullptr);
    } catch (...) {
        DisposeCenter::sharedCenter().disposeRef(&m_deleteProgressSheet);
        throw;
    }
    DisposeCenter::sharedCenter().disposeRef(&m_deleteProgressSheet);
}

void WebsitesTableView::deleteWebsiteProgress(UndoController&, float fraction)
{
    if (m_deleteProgressSheet)
        m_deleteProgressSheet->setProgressValue(fraction);
}

QList<QUrl> WebsitesElementDetailedTableView::selectedAddresses() const
{
    QList<QUrl> addresses;
    for (WebsitesElementItem* page : selectedPages())
        addresses.append(QUrl(page->url()));
    return addresses;
}

QList<WebsitesElementItem*> WebsitesElementDetailedTableView::selectedPages() const
{
    QList<WebsitesElementItem*> pages;
    if (!rows())
        return pages;
    for (const QVariant& object : rows()->selectedObjects()) {
        if (auto* page = dynamic_cast<WebsitesElementItem*>(object.value<store::ManagedObject*>()))
            pages.append(page);
    }
    return pages;
}

// A host opens by http, whatever the scheme of its pages.
QList<QUrl> WebsiteOnlyHostsTableView::selectedAddresses() const
{
    QList<QUrl> addresses;
    if (!rows())
        return addresses;
    for (const QVariant& object : rows()->selectedObjects()) {
        auto* domain = dynamic_cast<WebsitesDomain*>(object.toMap().value(WebsitesItemsToDomainsValueTransformer::domainKey).value<store::ManagedObject*>());
        const QString name = domain ? domain->name() : object.toMap().value(WebsitesItemsToDomainsValueTransformer::hostnameKey).toString();
        addresses.append(QUrl(QStringLiteral("http://") + name));
    }
    return addresses;
}

QList<WebsitesElementItem*> WebsiteOnlyHostsTableView::selectedPages() const
{
    QList<WebsitesElementItem*> pages;
    if (!rows())
        return pages;
    for (const QVariant& object : rows()->selectedObjects()) {
        for (const QVariant& page : object.toMap().value(WebsitesItemsToDomainsValueTransformer::itemsKey).toList()) {
            if (auto* item = dynamic_cast<WebsitesElementItem*>(page.value<store::ManagedObject*>()))
                pages.append(item);
        }
    }
    return pages;
}
