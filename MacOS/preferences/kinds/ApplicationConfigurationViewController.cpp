#include "ApplicationConfigurationViewController.h"

#include "KindViewBuilding.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "platform/appkit/Beep.h"
#include "platform/system/Workspace.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>

namespace {

using Transformer = ApplicationsHideListToFilterPredicateValueTransformer;

constexpr int viewWidth = 480;
constexpr int tableHeight = 200;
constexpr int iconColumn = 0;
constexpr int nameColumn = 1;
constexpr int hideColumn = 2;
constexpr int ignoreColumn = 3;

QTableWidgetItem* checkItem(bool checked)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

const ApplicationConfigurationBundleIDLookup::Found& ApplicationConfigurationBundleIDLookup::find(const QString& bundleID)
{
    if (const auto known = m_found.constFind(bundleID); known != m_found.cend())
        return *known;
    Found found{bundleID, {}};
    const std::shared_ptr<sys::Workspace> workspace = sys::Workspace::shared();
    if (const QString path = workspace->absolutePathForApplicationIdentifier(bundleID); !path.isEmpty()) {
        if (const std::optional<sys::ApplicationEntry> entry = sys::Workspace::readDesktopEntry(path); entry && !entry->name.isEmpty())
            found.name = entry->name;
        found.icon = workspace->iconForFile(path);
    }
    return *m_found.insert(bundleID, found);
}

QString ApplicationConfigurationBundleIDLookup::name(const QString& bundleID)
{
    return find(bundleID).name;
}

QIcon ApplicationConfigurationBundleIDLookup::icon(const QString& bundleID)
{
    return find(bundleID).icon;
}

ApplicationConfigurationViewController::ApplicationConfigurationViewController(QObject* parent)
    : BoundConfigurationViewController(parent)
{
    setNibName(QStringLiteral("ApplicationConfigurationView"));
}

QWidget* ApplicationConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = viewWidth - 2 * kindview::margin;
    auto* description = kindview::explanation(view, kindview::margin, kindview::margin, width, kindview::text(this, "Description"));
    const int top = description->geometry().bottom() + 1 + 8;
    m_tableView = new QTableWidget(0, 4, view);
    m_tableView->setGeometry(kindview::margin, top, width, tableHeight);
    m_tableView->setHorizontalHeaderLabels({QString(), kindview::text(this, "NameColumn"), kindview::text(this, "HideColumn"), kindview::text(this, "IgnoreColumn")});
    m_tableView->verticalHeader()->hide();
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(iconColumn, QHeaderView::Fixed);
    header->resizeSection(iconColumn, 24);
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(hideColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ignoreColumn, QHeaderView::ResizeToContents);
    m_buttonBarView = new ButtonBarView(view);
    m_buttonBarView->setGeometry(kindview::margin, top + tableHeight, width, m_buttonBarView->defaultHeight());
    view->resize(viewWidth, m_buttonBarView->geometry().bottom() + 1 + kindview::margin);
    return view;
}

void ApplicationConfigurationViewController::viewDidLoad()
{
    setAwaked();
    m_addMenu = std::make_unique<QMenu>();
    m_addMenu->setObjectName(QStringLiteral("AddApplicationMenu"));
    m_addMenu->addSeparator();
    m_addMenu->addAction(kindview::text(this, "ChooseInstalledApplication"), this, &ApplicationConfigurationViewController::selectApplication);
    connect(m_addMenu.get(), &QMenu::aboutToShow, this, &ApplicationConfigurationViewController::add);
    m_addButtonBarItem = kindview::addBarItem(m_buttonBarView, this, "AddCross", kindview::text(this, "AddApplication"), {});
    m_addButtonBarItem->setMenu(m_addMenu.get());
    m_removeButtonBarItem = kindview::addBarItem(m_buttonBarView, this, "RemoveCross", kindview::text(this, "RemoveApplication"), [this] { remove(); });
    kindview::finishBar(m_buttonBarView);

    const QVariant stored = configuration()->value(Transformer::hideListKey);
    const QVariantList list = stored.isValid() ? stored.toList() : Transformer::defaultHideList();
    for (const QVariant& value : list) {
        const QVariantMap entry = value.toMap();
        const QString bundleID = entry.value(Transformer::bundleIDKey).toString();
        if (!bundleID.isEmpty())
            appendRow(bundleID, entry.value(Transformer::hideKey).toBool(), entry.value(Transformer::ignoreKey).toBool());
    }
    const auto selectionChanged = [this] {
        if (m_removeButtonBarItem)
            m_removeButtonBarItem->setEnabled(!m_tableView->selectionModel()->selectedRows().isEmpty());
    };
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this, selectionChanged);
    selectionChanged();
}

void ApplicationConfigurationViewController::appendRow(const QString& bundleID, bool hide, bool ignore)
{
    const int row = m_tableView->rowCount();
    m_tableView->insertRow(row);
    auto* icon = new QTableWidgetItem(m_lookup.icon(bundleID), QString());
    icon->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_tableView->setItem(row, iconColumn, icon);
    auto* name = new QTableWidgetItem(m_lookup.name(bundleID));
    name->setData(Qt::UserRole, bundleID);
    name->setToolTip(bundleID);
    m_tableView->setItem(row, nameColumn, name);
    m_tableView->setItem(row, hideColumn, checkItem(hide));
    m_tableView->setItem(row, ignoreColumn, checkItem(ignore));
}

QVariantList ApplicationConfigurationViewController::excludedApplications() const
{
    QVariantList list;
    for (int row = 0; m_tableView && row < m_tableView->rowCount(); ++row) {
        list.append(QVariantMap{{Transformer::bundleIDKey, m_tableView->item(row, nameColumn)->data(Qt::UserRole).toString()},
                                {Transformer::hideKey, m_tableView->item(row, hideColumn)->checkState() == Qt::Checked},
                                {Transformer::ignoreKey, m_tableView->item(row, ignoreColumn)->checkState() == Qt::Checked}});
    }
    return list;
}

void ApplicationConfigurationViewController::add()
{
    // The fixed items are the separator and the chooser, at the end.
    while (m_addMenu->actions().size() > 2)
        delete m_addMenu->actions().first();
    QSet<QString> listed;
    for (const QVariant& entry : excludedApplications())
        listed.insert(entry.toMap().value(Transformer::bundleIDKey).toString());
    const std::shared_ptr<sys::ApplicationWorkspace> workspace = sys::ApplicationWorkspace::shared();
    m_launchedApplications = workspace ? workspace->launchedApplications() : QList<sys::RunningApplication>();
    for (int index = 0; index < m_launchedApplications.size(); ++index) {
        const sys::RunningApplication& application = m_launchedApplications.at(index);
        if (application.bundleIdentifier.isEmpty() || listed.contains(application.bundleIdentifier))
            continue;
        listed.insert(application.bundleIdentifier);
        auto* action = new QAction(m_lookup.icon(application.bundleIdentifier), application.name.isEmpty() ? application.bundleIdentifier : application.name,
                                   m_addMenu.get());
        connect(action, &QAction::triggered, this, [this, index] { addLaunchedApplication(index); });
        // In front: the running applications stand in reverse order of the desktop's list.
        m_addMenu->insertAction(m_addMenu->actions().first(), action);
    }
}

void ApplicationConfigurationViewController::addLaunchedApplication(int index)
{
    if (index < 0 || index >= m_launchedApplications.size() || m_launchedApplications.at(index).bundleIdentifier.isEmpty()) {
        appkit::beep();
        return;
    }
    addEntry(m_launchedApplications.at(index).bundleIdentifier);
}

void ApplicationConfigurationViewController::addEntry(const QString& bundleID)
{
    appendRow(bundleID, true, false);
    m_tableView->selectRow(m_tableView->rowCount() - 1);
}

void ApplicationConfigurationViewController::selectApplication()
{
    if (!m_openPanel) {
        m_openPanel = new QFileDialog(view()->window(), kindview::text(this, "ChooseInstalledApplication"));
        m_openPanel->setFileMode(QFileDialog::ExistingFile);
        m_openPanel->setNameFilter(kindview::text(this, "DesktopEntryFilter") + QStringLiteral(" (*.desktop)"));
        m_openPanel->setOption(QFileDialog::DontUseNativeDialog);
        const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        for (const QString& folder : folders) {
            if (QFileInfo(folder).isDir()) {
                m_openPanel->setDirectory(folder);
                break;
            }
        }
        connect(m_openPanel, &QFileDialog::fileSelected, this, [this](const QString& path) { addDesktopEntry(path); });
    }
    m_openPanel->open();
}

bool ApplicationConfigurationViewController::addDesktopEntry(const QString& path)
{
    const QFileInfo file(path);
    const std::optional<sys::ApplicationEntry> entry = file.isFile() && file.suffix() == QLatin1String("desktop")
        ? sys::Workspace::readDesktopEntry(path)
        : std::nullopt;
    if (!entry) {
        appkit::beep();
        return false;
    }
    // The name the desktop gives the application's windows, which is what the collector records.
    const QString bundleID = entry->startupWindowClass.isEmpty() ? file.completeBaseName() : entry->startupWindowClass;
    addEntry(bundleID);
    return true;
}

void ApplicationConfigurationViewController::remove()
{
    QList<int> rows;
    for (const QModelIndex& index : m_tableView->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty()) {
        appkit::beep();
        return;
    }
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        m_tableView->removeRow(row);
}

void ApplicationConfigurationViewController::dispose()
{
    if (isAwaked() && m_tableView && !std::exchange(m_written, true))
        configuration()->setValue(excludedApplications(), Transformer::hideListKey);
    if (m_openPanel)
        m_openPanel->deleteLater();
    BoundConfigurationViewController::dispose();
}
