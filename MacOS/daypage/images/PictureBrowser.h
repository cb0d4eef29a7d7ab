#pragma once

#include "PictureBrowserDataSource.h"
#include "PictureKind.h"
#include "PictureQuickLook.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/PreviewPanel.h"
#include "platform/kestromac/KSImageBrowser.h"

#include <QAction>
#include <QPointer>

#include <memory>

class ElementItemsArrayController;
#include <QMenu>

namespace store {
class ManagedObject;
}

// The image browser of a picture element: a grid of the element's thumbnails in their order,
// reordered by dragging, dragged out as picture files, deleted after a question, opened in the
// desktop's viewer and previewed in the preview panel (Space, a double click, the menu). Tab
// leaves it; losing the keyboard clears its selection.
class PictureBrowser : public KSImageBrowser, public appkit::PreviewPanelController, public LoggingAdditions {
    Q_OBJECT
public:
    // What the browser takes as drops: file addresses and image data.
    static QStringList draggedTypes();

    PictureBrowser(PictureKind kind, ElementItemsArrayController& items, QWidget* parent = nullptr);
    ~PictureBrowser() override;

    PictureKind kind() const { return m_kind; }
    QMenu* menu() const { return m_menu; }
    QAction* previewAction() const { return m_previewAction; }
    QAction* openAction() const { return m_openAction; }
    QAction* deleteAction() const { return m_deleteAction; }

    // Asks before the selected items are deleted; nothing with no selection.
    void deleteRequested();
    void openWithDefaultViewerApplication();
    void showQuickLookForSelectedImage();
    void showQuickLookImageAtIndex(int index);

    bool acceptsPreviewPanelControl(appkit::PreviewPanel& panel) override;
    void beginPreviewPanelControl(appkit::PreviewPanel& panel) override;
    void endPreviewPanelControl(appkit::PreviewPanel& panel) override;
    bool isQuickLookPreviewController() const { return m_isQuickLookPreviewController; }

    // The items of the selection, for a question that outlives it.
    QList<store::ManagedObject*> selectedItems() const;
    // Selects the items where they stand now and deletes them.
    void deleteItems(const QList<store::ManagedObject*>& items);

    void dispose();

protected:
    void deleteKeyPressed() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void validateActions();
    void selectionChangedWhilePreviewing();

    PictureKind m_kind;
    ElementItemsArrayController& m_items;
    std::unique_ptr<PictureBrowserDataSource> m_dataSource;
    std::unique_ptr<PictureQuickLookController> m_quickLookController;
    std::unique_ptr<PictureBrowserDelegate> m_delegate;
    QPointer<QMenu> m_menu;
    QAction* m_previewAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_deleteAction = nullptr;
    bool m_isQuickLookPreviewController = false;
};
