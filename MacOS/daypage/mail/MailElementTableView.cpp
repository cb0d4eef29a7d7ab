#include "MailElementTableView.h"

#include "MailElementQuickLookItem.h"
#include "MailElementViewController.h"

#include "Core/model/MailElementItem.h"

#include <QKeyEvent>

MailElementTableView::MailElementTableView(MailElementViewController* controller, QWidget* parent)
    : ElementItemTableView(MenuSelection::KeepingSelection, parent)
    , m_controller(controller)
{
    setDeleteAction([this] {
        if (hasSelection())
            m_controller->deleteSelectedEmails();
    });
    setDoubleClickAction([this](int row) { showQuickLookImageAtIndex(row); });
    ElementItemsArrayController* items = controller->arrayController();
    m_selectionObservation = connect(items, &appkit::ArrayController::selectionChanged, this, &MailElementTableView::selectionChangedWhilePreviewing);
    m_arrangementObservation = connect(items, &appkit::ArrayController::arrangedObjectsChanged, this, &MailElementTableView::arrangementChangedWhilePreviewing);
}

MailElementTableView::~MailElementTableView()
{
    dispose();
}

void MailElementTableView::dispose()
{
    disconnect(m_selectionObservation);
    disconnect(m_arrangementObservation);
    endQuickLookPreview();
}

void MailElementTableView::endQuickLookPreview()
{
    if (appkit::PreviewPanel::sharedPreviewPanelExists())
        appkit::PreviewPanel::sharedPreviewPanel()->forgetController(this);
    m_isQuickLookPreviewController = false;
}

int MailElementTableView::selectedRow() const
{
    const qsizetype index = m_controller->arrayController()->selectionIndex();
    return index == appkit::ArrayController::notFound ? -1 : int(index);
}

void MailElementTableView::keyPressEvent(QKeyEvent* event)
{
    const bool panelShown = appkit::PreviewPanel::sharedPreviewPanelExists() && appkit::PreviewPanel::sharedPreviewPanel()->isVisible();
    switch (event->key()) {
    case Qt::Key_Space:
        if (panelShown)
            appkit::PreviewPanel::sharedPreviewPanel()->orderOut();
        else
            showQuickLookImageAtIndex(selectedRow());
        return;
    case Qt::Key_Escape:
        // Taken here also when there is nothing to close.
        if (panelShown)
            appkit::PreviewPanel::sharedPreviewPanel()->orderOut();
        return;
    default:
        ElementItemTableView::keyPressEvent(event);
    }
}

void MailElementTableView::openSelectedEmail()
{
    showQuickLookImageAtIndex(selectedRow());
}

void MailElementTableView::showQuickLookImageAtIndex(int index)
{
    appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();
    // The table that asks is the one with the keyboard.
    setFocus(Qt::OtherFocusReason);
    panel->updateController(this);
    if (!m_isQuickLookPreviewController)
        return;
    panel->reloadData();
    if (index != -1)
        panel->setCurrentPreviewItemIndex(index);
    panel->makeKeyAndOrderFront();
}

bool MailElementTableView::acceptsPreviewPanelControl(appkit::PreviewPanel&)
{
    return true;
}

void MailElementTableView::beginPreviewPanelControl(appkit::PreviewPanel& panel)
{
    panel.setDataSource(this);
    m_isQuickLookPreviewController = true;
}

void MailElementTableView::endPreviewPanelControl(appkit::PreviewPanel& panel)
{
    m_isQuickLookPreviewController = false;
    if (panel.dataSource() == this)
        panel.setDataSource(nullptr);
}

int MailElementTableView::numberOfPreviewItems(appkit::PreviewPanel&)
{
    return int(m_controller->arrayController()->arrangedObjects().size());
}

appkit::PreviewItem MailElementTableView::previewItemAt(appkit::PreviewPanel&, int index)
{
    const QVariantList& arranged = m_controller->arrayController()->arrangedObjects();
    auto* item = index >= 0 && index < arranged.size() ? dynamic_cast<MailElementItem*>(arranged.at(index).value<store::ManagedObject*>()) : nullptr;
    return MailElementQuickLookItem(item).previewItem();
}

void MailElementTableView::selectionChangedWhilePreviewing()
{
    if (!m_isQuickLookPreviewController)
        return;
    appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();
    const int row = selectedRow();
    if (row < 0)
        panel->orderOut();
    else
        panel->setCurrentPreviewItemIndex(row);
}

void MailElementTableView::arrangementChangedWhilePreviewing()
{
    if (m_isQuickLookPreviewController)
        appkit::PreviewPanel::sharedPreviewPanel()->reloadData();
}
