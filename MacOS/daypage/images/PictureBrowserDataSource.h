#pragma once

#include "PictureKind.h"

#include "platform/kestromac/KSImageBrowser.h"

class ElementItemsArrayController;

namespace store {
class ManagedObject;
}

// The browser's items are the arranged items of the element's array controller: their
// thumbnails (never the pictures), their titles, and what deleting, moving and dragging them
// out does to the element.
class PictureBrowserDataSource : public KSImageBrowserDataSource {
public:
    PictureBrowserDataSource(PictureKind kind, ElementItemsArrayController& items);

    quint32 numberOfItemsInImageBrowser(KSImageBrowser& browser) override;
    QString imageBrowserItemIDAtIndex(KSImageBrowser& browser, quint32 index) override;
    void imageBrowserImageOrPathOfItemAtIndex(KSImageBrowser& browser, QImage* image, QString* path, quint32 index) override;
    QString imageBrowserTitleOfItemAtIndex(KSImageBrowser& browser, quint32 index) override;
    // Deletes the items from the store at once, without an undo step: the question before was
    // the safeguard.
    bool imageBrowserRemoveItemsAtIndexes(KSImageBrowser& browser, const QList<quint32>& indexes) override;
    // Moves the items and numbers the element's items again from 0.
    bool imageBrowserMoveItemsAtIndexes(KSImageBrowser& browser, const QList<quint32>& indexes, quint32 destinationIndex) override;
    // The picture files (not the thumbnails) as file addresses.
    bool imageBrowserWriteItemsAtIndexes(KSImageBrowser& browser, const QList<quint32>& indexes, QMimeData& pasteboard) override;

    store::ManagedObject* itemAt(quint32 index) const;

private:
    PictureKind m_kind;
    ElementItemsArrayController& m_items;
};
