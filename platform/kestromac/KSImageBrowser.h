#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QMimeData;

namespace appkit {
class DraggingDestination;
}

class KSImageBrowser;
class KSImageBrowserModel;

// Where a browser gets its items from. Indexes count the items in the order shown.
class KSImageBrowserDataSource {
public:
    virtual ~KSImageBrowserDataSource() = default;
    virtual quint32 numberOfItemsInImageBrowser(KSImageBrowser& browser) = 0;
    // Unique per item and stable while the item lives: the browser keeps its picture by it.
    virtual QString imageBrowserItemIDAtIndex(KSImageBrowser& browser, quint32 index) = 0;
    // Either the picture itself or the path of a file that holds it.
    virtual void imageBrowserImageOrPathOfItemAtIndex(KSImageBrowser& browser, QImage* image, QString* path, quint32 index) = 0;
    virtual QString imageBrowserTitleOfItemAtIndex(KSImageBrowser& browser, quint32 index) = 0;
    virtual bool imageBrowserRemoveItemsAtIndexes(KSImageBrowser& browser, const QList<quint32>& indexes) = 0;
    virtual bool imageBrowserMoveItemsAtIndexes(KSImageBrowser& browser, const QList<quint32>& indexes, quint32 destinationIndex) = 0;
    // Fills what a drag of the items out of the browser carries.
    virtual bool imageBrowserWriteItemsAtIndexes(KSImageBrowser& browser, const QList<quint32>& indexes, QMimeData& pasteboard) = 0;
};

// Whom a browser tells of double clicks and keys, and whom it asks for its context menu.
class KSImageBrowserDelegate {
public:
    virtual ~KSImageBrowserDelegate() = default;
    virtual void imageBrowserItemWasDoubleClickedAtIndex(KSImageBrowser&, quint32) {}
    virtual void imageBrowserKeyPressed(KSImageBrowser&, int) {}
    virtual QMenu* imageBrowserMenuForEvent(KSImageBrowser&) { return nullptr; }
};

// A grid of pictures with a title under each, filled from a data source. The user selects,
// reorders by dragging (when allowed), drags items out as the data source writes them, and
// deletes the selection with the delete keys (when allowed). Drops of other contents go to a
// dragging destination. The grid is as high as its rows: the page around it scrolls.
//
// Pictures given by path are read on worker threads at the cell's size and kept in a cache
// shared by every browser of the process, so that showing a day again decodes nothing; with
// lazy loading only the cells that are drawn are asked for, without it every picture is read
// at once (for printing).
class KSImageBrowser : public QListView {
    Q_OBJECT
public:
    // The index of a drop that is not over the browser.
    static constexpr quint32 noDropIndex = 0xFFFFFFFFu;
    // The index of no item.
    static constexpr quint32 notFound = 0xFFFFFFFFu;

    explicit KSImageBrowser(QWidget* parent = nullptr);
    ~KSImageBrowser() override;

    void setDataSource(KSImageBrowserDataSource* dataSource);
    KSImageBrowserDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(KSImageBrowserDelegate* delegate) { m_delegate = delegate; }
    KSImageBrowserDelegate* delegate() const { return m_delegate; }
    void setDraggingDestination(appkit::DraggingDestination* destination) { m_draggingDestination = destination; }

    void setAllowsDeleting(bool allows) { m_allowsDeleting = allows; }
    bool allowsDeleting() const { return m_allowsDeleting; }
    void setAllowsReordering(bool allows) { m_allowsReordering = allows; }
    bool allowsReordering() const { return m_allowsReordering; }
    void setLazyImageLoading(bool lazy) { m_lazyImageLoading = lazy; }
    bool lazyImageLoading() const { return m_lazyImageLoading; }
    void setImageWidth(float width);
    float imageWidth() const { return m_imageWidth; }
    // Whether a right click selects the item under it before the menu shows. On.
    void setSelectItemWhenShowingMenu(bool select) { m_selectItemWhenShowingMenu = select; }
    bool selectItemWhenShowingMenu() const { return m_selectItemWhenShowingMenu; }
    // Whether the user may leave no item selected. Off.
    void setAvoidEmptySelection(bool avoid) { m_avoidEmptySelection = avoid; }
    bool avoidEmptySelection() const { return m_avoidEmptySelection; }
    // On.
    void setAllowsMultipleSelection(bool allows);
    bool allowsMultipleSelection() const;
    // The item under the mouse when the context menu was last asked for; notFound for none.
    quint32 indexOfItemForMenu() const { return m_indexOfItemForMenu; }
    void setSelectionColor(const QColor& colour) { m_selectionColor = colour; }
    void setSelectionBorderColor(const QColor& colour) { m_selectionBorderColor = colour; }
    void setSelectionBorderThickness(float thickness) { m_selectionBorderThickness = thickness; }
    QColor selectionColor() const { return m_selectionColor; }
    QColor selectionBorderColor() const { return m_selectionBorderColor; }
    float selectionBorderThickness() const { return m_selectionBorderThickness; }

    // The MIME types of foreign contents the browser takes as drops; a drag of the browser's
    // own items is a reordering.
    void registerForDraggedTypes(const QStringList& types);

    // Asks the data source again.
    void reloadData();
    quint32 numberOfItems() const;

    QList<quint32> selectedItemIndexes() const;
    void setSelectedIndexes(const QList<quint32>& indexes);

    // Removes the selected items through the data source and reloads.
    void deleteSelectedItems();

    // While a drag is over the browser: the position the dropped items go to, 0 to the number
    // of items; noDropIndex otherwise.
    quint32 currentDragDestinationIndex() const { return m_dragDestinationIndex; }
    // The position a drop at the point (in the viewport) goes to.
    quint32 dropIndexAt(const QPoint& point) const;

    // The picture a cell shows now: null while it is being read.
    QImage shownImageAtIndex(quint32 index) const;
    QString shownTitleAtIndex(quint32 index) const;
    // True once every picture asked for has been read.
    bool hasPendingImages() const;

    // The height the grid needs at the width.
    int requiredHeight(int width) const;

    // Who reads the pictures, for a look from tests: called on the reading thread with the path.
    static void setImageReadObserver(std::function<void(const QString& path)> observer);
    // Forgets the pictures read so far.
    static void clearImageCache();

Q_SIGNALS:
    void selectedIndexesChanged();
    void imagesLoaded();

protected:
    // The delete keys: by default the selection is removed at once.
    virtual void deleteKeyPressed();

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class KSImageBrowserModel;
    bool isOwnDrag(const QDropEvent* event) const;
    bool takesForeignContents(const QMimeData* contents) const;
    Qt::DropAction foreignDropAction(const QMimeData* contents, bool entering) const;
    void updateGrid();
    void fitHeight();
    QRect dropMarkerRect() const;

    KSImageBrowserModel* m_model = nullptr;
    KSImageBrowserDataSource* m_dataSource = nullptr;
    KSImageBrowserDelegate* m_delegate = nullptr;
    appkit::DraggingDestination* m_draggingDestination = nullptr;
    QStringList m_draggedTypes;
    bool m_allowsDeleting = false;
    bool m_allowsReordering = false;
    bool m_lazyImageLoading = false;
    float m_imageWidth = 100.0f;
    QColor m_selectionColor{0, 0, 0, 26};
    QColor m_selectionBorderColor{0, 0, 0, 51};
    float m_selectionBorderThickness = 0.5f;
    quint32 m_dragDestinationIndex = noDropIndex;
    quint32 m_indexOfItemForMenu = notFound;
    bool m_selectItemWhenShowingMenu = true;
    bool m_avoidEmptySelection = false;
};
