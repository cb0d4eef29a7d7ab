#include "PersonsConfigurationViewController.h"

#include "EditingTableWidget.h"
#include "KindViewBuilding.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "platform/appkit/Beep.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

constexpr int viewWidth = 440;
constexpr int tableHeight = 180;
constexpr int enabledColumn = 0;
constexpr int nameColumn = 1;

} // namespace

PersonsConfigurationViewController::PersonsConfigurationViewController(QObject* parent)
    : BoundConfigurationViewController(parent)
{
    setNibName(QStringLiteral("PersonsConfigurationView"));
}

QWidget* PersonsConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = viewWidth - 2 * kindview::margin;
    int top = kindview::margin;
    m_registerEmailContactsButton = new QCheckBox(kindview::text(this, "RegisterEmailContacts"), view);
    m_registerEmailContactsButton->setGeometry(kindview::margin, top, width, kindview::controlHeight);
    top += kindview::controlHeight + 4;
    m_registerChatContactsButton = new QCheckBox(kindview::text(this, "RegisterChatContacts"), view);
    m_registerChatContactsButton->setGeometry(kindview::margin, top, width, kindview::controlHeight);
    top += kindview::controlHeight + 14;
    auto* description = kindview::explanation(view, kindview::margin, top, width, kindview::text(this, "BlackListDescription"));
    top = description->geometry().bottom() + 1 + 6;
    m_tableView = new EditingTableWidget(0, 2, view);
    m_tableView->setGeometry(kindview::margin, top, width, tableHeight);
    m_tableView->setHorizontalHeaderLabels({kindview::text(this, "EnabledColumn"), kindview::text(this, "NameColumn")});
    m_tableView->verticalHeader()->hide();
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->horizontalHeader()->setSectionResizeMode(enabledColumn, QHeaderView::ResizeToContents);
    m_tableView->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    m_bar = new ButtonBarView(view);
    m_bar->setGeometry(kindview::margin, top + tableHeight, width, m_bar->defaultHeight());
    // Wide enough for both check boxes.
    const int widest = std::max(m_registerEmailContactsButton->sizeHint().width(), m_registerChatContactsButton->sizeHint().width());
    view->resize(std::max(viewWidth, kindview::margin + widest + 20), m_bar->geometry().bottom() + 1 + kindview::margin);
    return view;
}

void PersonsConfigurationViewController::viewDidLoad()
{
    setAwaked();
    m_addItem = kindview::addBarItem(m_bar, this, "AddCross", kindview::text(this, "AddName"), [this] { add(); });
    m_removeItem = kindview::addBarItem(m_bar, this, "RemoveCross", kindview::text(this, "RemoveName"), [this] { remove(); });
    kindview::finishBar(m_bar);
    const ConfigurationBinding::Options onWhenUnset{nullptr, true};
    keep(ConfigurationBinding::bindChecked(m_registerEmailContactsButton, configuration(), registerEmailContactsKey, onWhenUnset));
    keep(ConfigurationBinding::bindChecked(m_registerChatContactsButton, configuration(), registerChatContactsKey, onWhenUnset));
    for (const PersonsBlacklistItem& item : PersonsBlacklistItem::blacklistFromConfiguration(*configuration()))
        appendRow(item);
    const auto selectionChanged = [this] {
        if (m_removeItem)
            m_removeItem->setEnabled(!m_tableView->selectionModel()->selectedRows().isEmpty());
    };
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this, selectionChanged);
    selectionChanged();
}

void PersonsConfigurationViewController::appendRow(const PersonsBlacklistItem& item)
{
    const int row = m_tableView->rowCount();
    m_tableView->insertRow(row);
    auto* enabled = new QTableWidgetItem;
    enabled->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    enabled->setCheckState(item.enabled() ? Qt::Checked : Qt::Unchecked);
    m_tableView->setItem(row, enabledColumn, enabled);
    auto* name = new QTableWidgetItem(item.value().value_or(QString()));
    // A name never given stays none, rather than an empty one.
    name->setData(Qt::UserRole, item.value().has_value());
    m_tableView->setItem(row, nameColumn, name);
}

QList<PersonsBlacklistItem> PersonsConfigurationViewController::blackList() const
{
    QList<PersonsBlacklistItem> items;
    for (int row = 0; m_tableView && row < m_tableView->rowCount(); ++row) {
        const QTableWidgetItem* enabled = m_tableView->item(row, enabledColumn);
        const QTableWidgetItem* name = m_tableView->item(row, nameColumn);
        const bool hasName = name && (name->data(Qt::UserRole).toBool() || !name->text().isEmpty());
        items.append({hasName ? std::optional<QString>(name->text()) : std::nullopt, enabled && enabled->checkState() == Qt::Checked});
    }
    return items;
}

void PersonsConfigurationViewController::add()
{
    appendRow({QString(), true});
    const int row = m_tableView->rowCount() - 1;
    m_tableView->selectRow(row);
    m_tableView->setCurrentCell(row, nameColumn);
    m_tableView->editItem(m_tableView->item(row, nameColumn));
}

void PersonsConfigurationViewController::remove()
{
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        appkit::beep();
        return;
    }
    m_tableView->removeRow(selected.first().row());
}

void PersonsConfigurationViewController::writeBack()
{
    if (!isAwaked() || !configuration())
        return;
    if (!m_tableView)
        return;
    // A name still being typed counts.
    m_tableView->commitEditing();
    PersonsBlacklistItem::blacklist(blackList(), *configuration());
}

bool PersonsConfigurationViewController::willClose()
{
    writeBack();
    return true;
}

void PersonsConfigurationViewController::dispose()
{
    if (!std::exchange(m_written, true))
        writeBack();
    BoundConfigurationViewController::dispose();
}
