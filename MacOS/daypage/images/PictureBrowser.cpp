#include "PictureBrowser.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "MacOS/daypage/lists/ElementItemsArrayController.h"
#include "MacOS/shell/sheets/DeleteWarningSheet.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/DraggedContents.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/system/Workspace.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

QStringList PictureBrowser::draggedTypes()
{
    return appkit::DraggedContents::pictureTypes();
}

PictureBrowser::PictureBrowser(PictureKind kind, ElementItemsArrayController& items, QWidget* parent)
    : KSImageBrowser(parent)
    , m_kind(kind)
    , m_items(items)
    , m_dataSource(std::make_unique<PictureBrowserDataSource>(kind, items))
    , m_quickLookController(std::make_unique<PictureQuickLookController>(kind, items))
{
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_menu = new QMenu(this);
    m_previewAction = m_menu->addAction(text("MenuPreview"), this, &PictureBrowser::showQuickLookForSelectedImage);
    m_openAction = m_menu->addAction(text("MenuOpen"), this, &PictureBrowser::openWithDefaultViewerApplication);
    m_menu->addSeparator();
    m_deleteAction = m_menu->addAction(text("MenuDelete"), this, &PictureBrowser::deleteRequested);
    connect(m_menu, &QMenu::aboutToShow, this, &PictureBrowser::validateActions);
    m_delegate = std::make_unique<PictureBrowserDelegate>(m_menu);

    setDataSource(m_dataSource.get());
    setDelegate(m_delegate.get());
    setAllowsDeleting(true);
    registerForDraggedTypes(draggedTypes());
    setSelectionColor(QColor::fromRgbF(0, 0, 0, 0.1f));
    setSelectionBorderColor(QColor::fromRgbF(0, 0, 0, 0.2f));
    setSelectionBorderThickness(0.5f);
    connect(this, &KSImageBrowser::selectedIndexesChanged, this, &PictureBrowser::selectionChangedWhilePreviewing);
}

PictureBrowser::~PictureBrowser()
{
    dispose();
}

void PictureBrowser::dispose()
{
    if (appkit::PreviewPanel::sharedPreviewPanelExists())
        appkit::PreviewPanel::sharedPreviewPanel()->forgetController(this);
    m_isQuickLookPreviewController = false;
    setDataSource(nullptr);
    setDelegate(nullptr);
    setDraggingDestination(nullptr);
}

void PictureBrowser::validateActions()
{
    const bool selected = !selectedItemIndexes().isEmpty();
    m_previewAction->setEnabled(selected);
    m_openAction->setEnabled(selected);
    m_deleteAction->setEnabled(selected);
}

QList<store::ManagedObject*> PictureBrowser::selectedItems() const
{
    QList<store::ManagedObject*> items;
    for (quint32 index : selectedItemIndexes()) {
        if (store::ManagedObject* item = m_dataSource->itemAt(index))
            items.append(item);
    }
    return items;
}

void PictureBrowser::deleteItems(const QList<store::ManagedObject*>& items)
{
    // Items that came or went while the question was open move the indexes: the ones asked
    // about are looked up again.
    const QList<store::ManagedObject*> arranged = m_items.arrangedItems();
    QList<quint32> indexes;
    for (store::ManagedObject* item : items) {
        if (const qsizetype index = arranged.indexOf(item); index >= 0)
            indexes.append(quint32(index));
    }
    if (indexes.isEmpty())
        return;
    setSelectedIndexes(indexes);
    deleteSelectedItems();
}

void PictureBrowser::deleteRequested()
{
    const QList<store::ManagedObject*> items = selectedItems();
    if (items.isEmpty())
        return;
    auto* warning = new DeleteWarningSheet;
    warning->setMessageTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("confirm_delete")));
    warning->setShowCheckbox(false);
    QPointer<PictureBrowser> browser = this;
    warning->beginSheetModalForWindow(window(), [browser, items](AlertSheet&) {
        if (browser)
            browser->deleteItems(items);
    });
}

void PictureBrowser::deleteKeyPressed()
{
    deleteRequested();
}

void PictureBrowser::openWithDefaultViewerApplication()
{
    QList<store::ManagedObject*> items = selectedItems();
    bool opened = !items.isEmpty();
    for (store::ManagedObject* item : items) {
        const QString path = PictureKinds::picturePath(item);
        if (path.isEmpty())
            continue;
        // Only files of the diary's own folder are handed to the desktop.
        auto* element = dynamic_cast<Element*>(item->toOne(QStringLiteral("element")));
        Diary* diary = element && element->day() ? element->day()->diary() : nullptr;
        const QString folder = diary && !diary->dataPath().isEmpty() ? diary->dataPath() : QFileInfo(path).absolutePath();
        opened = sys::Workspace::shared()->openFile(path, folder) && opened;
    }
    if (!opened) {
        appkit::beep();
        error(QStringLiteral("Unable to open images"));
    }
}

void PictureBrowser::showQuickLookForSelectedImage()
{
    const QList<quint32> selected = selectedItemIndexes();
    if (m_kind == PictureKind::CameraImages) {
        // The camera's browser shows its selection whatever it is; the panel follows it.
        appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();
        panel->updateController(this);
        if (m_isQuickLookPreviewController)
            panel->makeKeyAndOrderFront();
        return;
    }
    if (!selected.isEmpty())
        showQuickLookImageAtIndex(int(selected.first()));
}

void PictureBrowser::showQuickLookImageAtIndex(int index)
{
    if (m_kind == PictureKind::CameraImages) {
        if (index >= 0)
            setSelectedIndexes({quint32(index)});
        showQuickLookForSelectedImage();
        return;
    }
    appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();
    panel->updateController(this);
    panel->reloadData();
    panel->setCurrentPreviewItemIndex(index);
    panel->makeKeyAndOrderFront();
}

bool PictureBrowser::acceptsPreviewPanelControl(appkit::PreviewPanel&)
{
    return m_kind != PictureKind::CameraImages || !selectedItemIndexes().isEmpty();
}

void PictureBrowser::beginPreviewPanelControl(appkit::PreviewPanel& panel)
{
    panel.setDataSource(m_quickLookController.get());
    if (m_kind != PictureKind::CameraImages)
        return;
    panel.reloadData();
    const QList<quint32> selected = selectedItemIndexes();
    panel.setCurrentPreviewItemIndex(selected.isEmpty() ? -1 : int(selected.first()));
    m_isQuickLookPreviewController = true;
}

void PictureBrowser::endPreviewPanelControl(appkit::PreviewPanel& panel)
{
    if (m_kind != PictureKind::CameraImages)
        return;
    m_isQuickLookPreviewController = false;
    if (panel.dataSource() == m_quickLookController.get())
        panel.setDataSource(nullptr);
}

void PictureBrowser::selectionChangedWhilePreviewing()
{
    if (!m_isQuickLookPreviewController)
        return;
    const QList<quint32> selected = selectedItemIndexes();
    appkit::PreviewPanel::sharedPreviewPanel()->setCurrentPreviewItemIndex(selected.isEmpty() ? -1 : int(selected.first()));
}

void PictureBrowser::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    case Qt::Key_Space:
        showQuickLookForSelectedImage();
        event->accept();
        return;
    default:
        KSImageBrowser::keyPressEvent(event);
    }
}

void PictureBrowser::focusOutEvent(QFocusEvent* event)
{
    KSImageBrowser::focusOutEvent(event);
    // A sheet, a menu or another window taking the keyboard for a moment keeps the selection:
    // the delete question acts on it.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    clearSelection();
    if (m_kind == PictureKind::CameraImages && m_isQuickLookPreviewController && appkit::PreviewPanel::sharedPreviewPanelExists())
        appkit::PreviewPanel::sharedPreviewPanel()->orderOut();
}
