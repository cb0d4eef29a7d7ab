#include "ApplicationsUsageElementViewController.h"

#include "ApplicationMacOSHelper.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/system/Workspace.h"

#include <QMenu>
#include <QPixmap>

QVariant ApplicationsUsageDurationValueTransformer::transformedValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    const qint64 total = std::max<qint64>(0, value.toLongLong());
    return QString::asprintf("%02lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
}

ApplicationsUsageTableView::ApplicationsUsageTableView(ApplicationsUsageElementViewController* controller, QWidget* parent)
    : ElementItemTableView(MenuSelection::ClickedRowAlone, parent)
    , m_controller(controller)
{
    setDeleteAction([this] { deleteRows(); });
}

void ApplicationsUsageTableView::deleteRows()
{
    m_controller->confirmDeletion(this, m_controller->arrayController()->selectedObjects(), &ApplicationsUsageTableView::deleteWithoutWarning);
}

void ApplicationsUsageTableView::showDeletionFailure()
{
    AlertSheet::beginSheetWithMessage(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("unable_to_delete")), window());
}

void ApplicationsUsageTableView::deleteWithoutWarning()
{
    if (!m_controller->deleteSelectedItemsBetweenSaves())
        showDeletionFailure();
}

ApplicationsUsageElementViewController::ApplicationsUsageElementViewController(QObject* parent)
    : ListElementViewController(parent)
{
}

ApplicationsUsageElementViewController::~ApplicationsUsageElementViewController() = default;

bool ApplicationsUsageElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&ApplicationsUsageElement::staticEntityClass()))
        m_configuration = info->configuration();
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("ApplicationsUsageElementView"));
}

QWidget* ApplicationsUsageElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_tableView = new ApplicationsUsageTableView(this);
    const auto application = [](const QVariant& object, int role) -> QVariant {
        auto* item = dynamic_cast<ApplicationsUsageElementItem*>(object.value<store::ManagedObject*>());
        Application* app = item ? item->application() : nullptr;
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return app ? app->name() : QString();
        if (role == Qt::DecorationRole) {
            const QImage icon = ApplicationMacOSHelper::icon(app);
            return icon.isNull() ? QVariant() : QVariant(QPixmap::fromImage(icon));
        }
        return {};
    };
    const auto duration = [](const QVariant& seconds) { return ApplicationsUsageDurationValueTransformer().transformedValue(seconds); };
    const QList<appkit::TableColumn> columns{
        {QStringLiteral("application"), text("ColumnApplication"), application, store::SortDescriptor{QStringLiteral("application.name")}, 0},
        {QStringLiteral("activeDuration"), text("ColumnActive"), appkit::TableColumn::keyPath(QStringLiteral("activeDuration"), duration),
         store::SortDescriptor{QStringLiteral("activeDuration"), false}, 100},
        {QStringLiteral("launchedDuration"), text("ColumnLaunched"), appkit::TableColumn::keyPath(QStringLiteral("launchedDuration"), duration),
         store::SortDescriptor{QStringLiteral("launchedDuration"), false}, 100},
    };
    m_rootView = makeTableView(m_tableView, columns, 1);
    m_tableView->setTextElideMode(Qt::ElideMiddle);
    m_emptyView = makeEmptyView(QStringLiteral("EmptyView"));
    m_emptyViewFuture = makeEmptyView(QStringLiteral("EmptyViewFuture"));
    m_tableView->setDoubleClickAction([this](int row) { doubleClick(dynamic_cast<ApplicationsUsageElementItem*>(itemAtRow(row))); });

    auto* menu = new QMenu(m_tableView);
    m_openAction = menu->addAction(text("MenuOpen"), this, &ApplicationsUsageElementViewController::openSelectedApplication);
    m_hideAction = menu->addAction(text("MenuHide"), this, &ApplicationsUsageElementViewController::hideSelectedApplication);
    menu->addSeparator();
    m_deleteAction = menu->addAction(text("MenuDelete"), m_tableView, &ApplicationsUsageTableView::deleteRows);
    connect(menu, &QMenu::aboutToShow, this, &ApplicationsUsageElementViewController::validateMenuItems);
    m_tableView->setContextMenu(menu);
    return container;
}

void ApplicationsUsageElementViewController::viewDidLoad()
{
    applyHideList();
    if (m_configuration) {
        m_settingObservation = connect(m_configuration, &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == excludedApplicationsKey)
                applyHideList();
        });
    }
    bindElement();
    setAwaked();
}

void ApplicationsUsageElementViewController::bindElement()
{
    bindItems(ItemsElement::defaultItemsKey, std::make_unique<ApplicationsSummaryLineValueTransformer>());
    watchCurrentDay();
    updateVisibleView();
}

void ApplicationsUsageElementViewController::applyHideList()
{
    const QVariant list = m_configuration ? m_configuration->value(excludedApplicationsKey) : QVariant();
    arrayController()->setFilterPredicate(ApplicationsHideListToFilterPredicateValueTransformer().transformedValue(list));
}

// A future day shows its own empty view on screen; a printout shows the plain one.
QWidget* ApplicationsUsageElementViewController::chooseVisibleView() const
{
    if (element() && !element()->isEmpty())
        return m_rootView;
    const QDateTime date = elementDate();
    if (date.isValid() && date > DateAdditions::currentDiaryDateWithZeroTime() && !isPrinting())
        return m_emptyViewFuture;
    return m_emptyView;
}

void ApplicationsUsageElementViewController::validateMenuItems()
{
    const bool selected = !arrayController()->selectionIndexes().isEmpty();
    m_openAction->setEnabled(selected);
    m_hideAction->setEnabled(selected);
    m_deleteAction->setEnabled(selected);
}

void ApplicationsUsageElementViewController::doubleClick(ApplicationsUsageElementItem* item)
{
    if (item)
        launch(item);
}

void ApplicationsUsageElementViewController::openSelectedApplication()
{
    for (ApplicationsUsageElementItem* item : selectedItemsOf<ApplicationsUsageElementItem>())
        launch(item);
}

void ApplicationsUsageElementViewController::launch(ApplicationsUsageElementItem* item)
{
    const QString bundleID = item->application() ? item->application()->bundleID() : QString();
    const std::shared_ptr<sys::Workspace> workspace = sys::Workspace::shared();
    const QString path = workspace->absolutePathForApplicationIdentifier(bundleID);
    if (path.isEmpty()) {
        log(QStringLiteral("there is no application with bundle id '%@'"), bundleID);
        return;
    }
    if (!workspace->launchApplication(path))
        log(QStringLiteral("unable to launch application with path '%@'"), path);
}

QVariantList ApplicationsUsageElementViewController::hideListHiding(const QVariant& storedList, const QStringList& bundleIDs)
{
    using Hide = ApplicationsHideListToFilterPredicateValueTransformer;
    QVariantList list = storedList.isValid() && !storedList.isNull() ? storedList.toList() : Hide::defaultHideList();
    for (const QString& bundleID : bundleIDs) {
        bool changed = false;
        for (QVariant& entry : list) {
            QVariantMap fields = entry.toMap();
            if (fields.value(Hide::bundleIDKey).toString() != bundleID || fields.value(Hide::hideKey).toBool())
                continue;
            fields.insert(Hide::hideKey, true);
            entry = fields;
            changed = true;
        }
        if (!changed)
            list.append(QVariantMap{{Hide::bundleIDKey, bundleID}, {Hide::ignoreKey, false}, {Hide::hideKey, true}});
    }
    return list;
}

// Written back also for an empty selection; every open usage list hears of it.
void ApplicationsUsageElementViewController::hideSelectedApplication()
{
    if (!m_configuration)
        return;
    QStringList bundleIDs;
    for (ApplicationsUsageElementItem* item : selectedItemsOf<ApplicationsUsageElementItem>()) {
        if (Application* application = item->application())
            bundleIDs.append(application->bundleID());
    }
    m_configuration->setValue(hideListHiding(m_configuration->value(excludedApplicationsKey), bundleIDs), excludedApplicationsKey);
}

void ApplicationsUsageElementViewController::dispose()
{
    disconnect(m_settingObservation);
    if (isAwaked())
        arrayController()->setFilterPredicate({});
    ListElementViewController::dispose();
}
