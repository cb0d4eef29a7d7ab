#pragma once

#include "PictureKind.h"

#include "platform/appkit/PreviewPanel.h"
#include "platform/kestromac/KSImageBrowser.h"

class ElementItemsArrayController;
class QMenu;

namespace store {
class ManagedObject;
}

// What the preview panel shows of one item: the picture itself, not its thumbnail; camera
// pictures are titled as such, the others are left to the panel.
class PictureQuickLookItem {
public:
    PictureQuickLookItem(PictureKind kind, const store::ManagedObject* item);
    QUrl previewItemURL() const;
    appkit::PreviewItem previewItem() const;

private:
    PictureKind m_kind;
    const store::ManagedObject* m_item;
};

// The preview panel's source while a picture browser controls it: the element's arranged items.
class PictureQuickLookController : public appkit::PreviewPanelDataSource {
public:
    PictureQuickLookController(PictureKind kind, ElementItemsArrayController& items);

    int numberOfPreviewItems(appkit::PreviewPanel& panel) override;
    appkit::PreviewItem previewItemAt(appkit::PreviewPanel& panel, int index) override;

private:
    PictureKind m_kind;
    ElementItemsArrayController& m_items;
};

// Double clicks preview the item; the context menu is the view's.
class PictureBrowserDelegate : public KSImageBrowserDelegate {
public:
    explicit PictureBrowserDelegate(QMenu* menu) : m_menu(menu) {}

    void imageBrowserItemWasDoubleClickedAtIndex(KSImageBrowser& browser, quint32 index) override;
    QMenu* imageBrowserMenuForEvent(KSImageBrowser&) override { return m_menu; }

private:
    QMenu* m_menu;
};
