#include "DefaultElementsConfigurationViewController.h"

#include "AddDefaultElementToUserDefaultsMenu.h"
#include "DefaultElementsConfigurationTableView.h"
#include "ElementConfigurationViewItem.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/configuration/ElementInfoConfigurationSheetController.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/ArrayController.h"
#include "platform/appkit/ArrayTableModel.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/FrameWatcher.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>

#include <algorithm>

namespace {

constexpr int paneWidth = 560;
constexpr int margin = 20;
constexpr int tableHeight = 300;
constexpr int rowHeight = 30;
constexpr int buttonHeight = 28;

ElementConfigurationViewItem* itemOf(const QVariant& object)
{
    return qobject_cast<ElementConfigurationViewItem*>(object.value<QObject*>());
}

appkit::TableColumn imageColumn(const QString& identifier, QImage (ElementConfigurationViewItem::*image)() const, int width)
{
    return {identifier, {}, [image](const QVariant& object, int role) -> QVariant {
                ElementConfigurationViewItem* item = itemOf(object);
                if (!item || role != Qt::DecorationRole)
                    return {};
                const QImage shown = (item->*image)();
                return shown.isNull() ? QVariant() : QVariant(shown.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            },
            std::nullopt, width};
}

appkit::TableColumn textColumn(const QString& identifier, QString (ElementConfigurationViewItem::*text)() const, int width)
{
    return {identifier, {}, [text](const QVariant& object, int role) -> QVariant {
                ElementConfigurationViewItem* item = itemOf(object);
                if (!item || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
                    return {};
                return (item->*text)();
            },
            std::nullopt, width};
}

} // namespace

DefaultElementsConfigurationViewController::DefaultElementsConfigurationViewController(Diary* diary, QObject* parent)
    : appkit::ViewController(parent)
    , m_diary(diary)
{
    setNibName(QStringLiteral("DefaultElementsConfigurationView"));
    setRepresentedObject(QVariant::fromValue<QObject*>(ElementInfo::elementsConfiguration()));
}

DefaultElementsConfigurationViewController::~DefaultElementsConfigurationViewController()
{
    dispose();
}

ConfigurationNode* DefaultElementsConfigurationViewController::configuration() const
{
    return ElementInfo::elementsConfiguration();
}

QWidget* DefaultElementsConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = paneWidth - 2 * margin;

    m_arrayController = new appkit::ArrayController(this);
    m_arrayController->setAvoidsEmptySelection(false);
    m_arrayController->setSelectsInsertedObjects(false);
    m_table = new DefaultElementsConfigurationTableView(this, view);
    m_table->setObjectName(QStringLiteral("DefaultElementsTable"));
    m_table->setGeometry(margin, margin, width, tableHeight);
    m_table->setIconSize(QSize(24, 24));
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_model = new appkit::ArrayTableModel(m_arrayController,
                                          {imageColumn(QStringLiteral("image"), &ElementConfigurationViewItem::image, 36),
                                           textColumn(QStringLiteral("title"), &ElementConfigurationViewItem::title, 140),
                                           textColumn(QStringLiteral("userDescription"), &ElementConfigurationViewItem::userDescription, 0),
                                           imageColumn(QStringLiteral("configurationImage"), &ElementConfigurationViewItem::configurationImage, 30)},
                                          this);
    m_table->setModel(m_model);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(0, 36);
    header->resizeSection(1, 140);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(3, 30);
    m_model->bindSelection(m_table);

    const int barTop = margin + tableHeight;
    m_buttonBar = new ButtonBarView(view);
    // It narrows itself to its buttons once they are in.
    m_buttonBar->setGeometry(margin, barTop, width, m_buttonBar->defaultHeight());
    m_resetButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ResetButton")), view);
    const int resetWidth = m_resetButton->sizeHint().width() + 20;
    m_resetButton->setGeometry(paneWidth - margin - resetWidth, barTop + 8, resetWidth, buttonHeight);
    connect(m_resetButton, &QPushButton::clicked, this, &DefaultElementsConfigurationViewController::reset);
    view->resize(paneWidth, barTop + 8 + buttonHeight + margin);
    return view;
}

void DefaultElementsConfigurationViewController::viewDidLoad()
{
    awakeFromNib();
}

void DefaultElementsConfigurationViewController::awakeFromNib()
{
    m_awaked = true;
    buildButtonBar();
    connect(m_arrayController, &appkit::ArrayController::selectionChanged, this, &DefaultElementsConfigurationViewController::selectionChanged);
    connect(m_arrayController, &appkit::ArrayController::arrangedObjectsChanged, this, &DefaultElementsConfigurationViewController::updateAddMenu);
    m_layoutObservation = connect(configuration(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
        if (property == ElementInfo::defaultElementsKey)
            layoutChanged();
    });
    layoutChanged();
    selectionChanged();
    updateAddMenu();
}

void DefaultElementsConfigurationViewController::buildButtonBar()
{
    m_buttonBar->setDrawLeftBorder(true);
    m_buttonBar->setDrawRightBorder(true);
    m_buttonBar->setDrawBottomBorder(true);
    appkit::setFrameSize(m_buttonBar, QSize(m_buttonBar->width(), m_buttonBar->defaultHeight()));

    m_addMenu = std::make_unique<QMenu>();
    m_addMenu->setObjectName(QStringLiteral("AddElementMenu"));
    for (ElementInfo* info : ElementInfo::elementInfos())
        m_addMenu->addAction(new AddDefaultElementToUserDefaultsMenu(info, this, [this](qint32 index) { defaultElementAddedAtIndex(index); }, m_addMenu.get()));

    const auto item = [this](const char* image, const char* toolTip, std::function<void()> action) {
        auto* button = new ButtonBarItem;
        button->setImage(QImage(QStringLiteral(":/images/") + QString::fromLatin1(image) + QStringLiteral(".png")));
        button->setToolTip(LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(toolTip)));
        button->setTarget(this);
        button->setAction(std::move(action));
        m_buttonBar->addButton(button);
        return button;
    };
    m_addButtonBarItem = item("AddCross", "AddElement", {});
    m_addButtonBarItem->setMenu(m_addMenu.get());
    m_removeButtonBarItem = item("RemoveCross", "RemoveElement", [this] { removeElement(); });
    m_settingsButtonBarItem = item("ActionWheelWithoutArrow", "ElementSettings", [this] { showEditSheet(); });
    // The bar never widens itself: it narrows to its buttons once they are all in.
    m_buttonBar->setAutoWidth(true);
}

ElementConfigurationViewItem* DefaultElementsConfigurationViewController::itemAtRow(int row) const
{
    return m_model ? itemOf(m_model->objectAtRow(row)) : nullptr;
}

void DefaultElementsConfigurationViewController::layoutChanged()
{
    if (m_disposed || !m_arrayController)
        return;
    QVariantList rows;
    for (ElementConfigurationViewItem* item : DefaultElementsConfigurationViewItemValueTransformer::transformedValue(ElementInfo::defaultElements()))
        rows.append(QVariant::fromValue<QObject*>(item));
    m_arrayController->setContent(rows);
}

void DefaultElementsConfigurationViewController::selectionChanged()
{
    if (m_disposed || !m_arrayController)
        return;
    const QList<qsizetype>& selected = m_arrayController->selectionIndexes();
    m_removeButtonBarItem->setEnabled(!selected.isEmpty());
    ElementConfigurationViewItem* only = selected.size() == 1 ? itemAtRow(int(selected.first())) : nullptr;
    m_settingsButtonBarItem->setEnabled(only && only->hasConfigurationView());
    m_buttonBar->update();
}

void DefaultElementsConfigurationViewController::updateAddMenu()
{
    if (m_disposed || !m_addMenu)
        return;
    QSet<QString> onPage;
    for (const QVariant& entry : ElementInfo::defaultElements())
        onPage.insert(entry.toMap().value(ElementInfo::elementIdKey).toString());
    bool anyEnabled = false;
    for (QAction* action : m_addMenu->actions()) {
        auto* add = qobject_cast<AddDefaultElementToUserDefaultsMenu*>(action);
        const bool enabled = add && add->elementInfo() && !onPage.contains(add->elementInfo()->id());
        action->setEnabled(enabled);
        anyEnabled = anyEnabled || enabled;
    }
    m_addButtonBarItem->setEnabled(anyEnabled);
    m_buttonBar->update();
}

void DefaultElementsConfigurationViewController::defaultElementAddedAtIndex(qint32 index)
{
    const QVariantList layout = ElementInfo::defaultElements();
    if (index < 0 || index >= layout.size()) {
        error(QStringLiteral("invalid index number return from menu after adding default element"));
        return;
    }
    const QString elementId = layout.at(index).toMap().value(ElementInfo::elementIdKey).toString();
    ElementInfo* info = ElementInfo::elementInfoForElementId(elementId);
    if (!info) {
        error(QStringLiteral("missing element info for element id '%@'"), elementId);
        return;
    }
    DiaryDatabaseController::createDefaultDiagramsOfKind(*info, m_diary);
    if (info->configurationViewControllerClass())
        beginConfigurationSheet(std::shared_ptr<ConfigurationNode>(info->configuration(), [](ConfigurationNode*) {}), info);
}

void DefaultElementsConfigurationViewController::beginConfigurationSheet(const std::shared_ptr<ConfigurationNode>& configuration, ElementInfo* info)
{
    auto* sheet = new ElementInfoConfigurationSheetController;
    if (!sheet->initWithConfiguration(configuration, info, m_diary)) {
        delete sheet;
        return;
    }
    SheetManager::currentSheetManager().beginSheet(sheet, view()->window());
}

void DefaultElementsConfigurationViewController::storeLayout(const QVariantList& layout)
{
    configuration()->setValue(layout, ElementInfo::defaultElementsKey);
}

void DefaultElementsConfigurationViewController::removeElement()
{
    if (!m_arrayController)
        return;
    QList<qsizetype> selected = m_arrayController->selectionIndexes();
    std::sort(selected.begin(), selected.end(), std::greater<>());
    QVariantList layout = ElementInfo::defaultElements();
    for (qsizetype index : std::as_const(selected)) {
        if (index < 0 || index >= layout.size())
            continue;
        layout.removeAt(index);
        storeLayout(layout);
    }
}

void DefaultElementsConfigurationViewController::showEditSheet()
{
    const qsizetype selected = m_arrayController ? m_arrayController->selectionIndex() : appkit::ArrayController::notFound;
    ElementConfigurationViewItem* item = selected == appkit::ArrayController::notFound ? nullptr : itemAtRow(int(selected));
    if (!item || !item->hasConfigurationView()) {
        appkit::beep();
        return;
    }
    const std::shared_ptr<ConfigurationNode> configuration = ElementInfo::configurationForDefaultElement(item->defaultElement());
    if (!configuration) {
        error(QStringLiteral("unable to get the configuration for default element '%@'"), QVariant(item->defaultElement()));
        return;
    }
    beginConfigurationSheet(configuration, item->elementInfo());
}

void DefaultElementsConfigurationViewController::tableDoubleClick()
{
    showEditSheet();
}

void DefaultElementsConfigurationViewController::reset()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* alert = new AlertSheet;
    alert->setTitle(text("ResetSheet_Title"));
    alert->setMessage(text("ResetSheet_Description"));
    alert->addButton(text("ResetSheet_Button_Confirm"), [] { ElementInfo::resetDefaultElements(); });
    alert->addButton(text("ResetSheet_Button_Reject"));
    alert->beginSheetModalForWindow(view()->window());
}

bool DefaultElementsConfigurationViewController::writeRowsWithIndexes(const QList<int>& rows, QMimeData& pasteboard) const
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QJsonArray indexes;
    for (int row : std::as_const(sorted))
        indexes.append(row);
    pasteboard.setData(draggedType, QJsonDocument(indexes).toJson(QJsonDocument::Compact));
    return true;
}

std::optional<QList<int>> DefaultElementsConfigurationViewController::draggedIndexes(const QMimeData& pasteboard)
{
    if (!pasteboard.hasFormat(draggedType))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(pasteboard.data(draggedType));
    if (!document.isArray())
        return std::nullopt;
    QList<int> indexes;
    for (const QJsonValue& value : document.array()) {
        if (!value.isDouble() || value.toDouble() != double(value.toInt()))
            return std::nullopt;
        indexes.append(value.toInt());
    }
    return indexes;
}

bool DefaultElementsConfigurationViewController::validateDrop(const QMimeData& pasteboard) const
{
    return draggedIndexes(pasteboard).has_value();
}

QVariantList DefaultElementsConfigurationViewController::layoutByMoving(const QVariantList& layout, QList<int> draggedIndexes, int row)
{
    std::sort(draggedIndexes.begin(), draggedIndexes.end());
    draggedIndexes.erase(std::unique(draggedIndexes.begin(), draggedIndexes.end()), draggedIndexes.end());
    const bool fits = std::all_of(draggedIndexes.cbegin(), draggedIndexes.cend(), [&layout](int index) { return index >= 0 && index < layout.size(); });
    if (draggedIndexes.isEmpty() || !fits)
        return layout;
    row = std::clamp(row, 0, int(layout.size()));
    QVariantList moved;
    int target = row;
    for (int index : std::as_const(draggedIndexes)) {
        moved.append(layout.at(index));
        if (index < row)
            --target;
    }
    QVariantList result = layout;
    for (auto index = draggedIndexes.crbegin(); index != draggedIndexes.crend(); ++index)
        result.removeAt(*index);
    for (auto entry = moved.crbegin(); entry != moved.crend(); ++entry)
        result.insert(target, *entry);
    return result;
}

bool DefaultElementsConfigurationViewController::acceptDrop(const QMimeData& pasteboard, int row)
{
    const std::optional<QList<int>> indexes = draggedIndexes(pasteboard);
    const QVariantList layout = ElementInfo::defaultElements();
    const auto inLayout = [&layout](int index) { return index >= 0 && index < layout.size(); };
    if (!indexes || indexes->isEmpty() || !std::all_of(indexes->cbegin(), indexes->cend(), inLayout))
        return false;
    storeLayout(layoutByMoving(layout, *indexes, row));
    return true;
}

void DefaultElementsConfigurationViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_awaked) {
        disconnect(m_layoutObservation);
        if (m_arrayController)
            m_arrayController->disconnect(this);
    }
}
