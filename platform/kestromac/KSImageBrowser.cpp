#include "KSImageBrowser.h"

#include "platform/appkit/DraggingDestination.h"

#include <QAbstractListModel>
#include <QCache>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFutureWatcher>
#include <QHash>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

constexpr int cellPadding = 8;
constexpr int gridMargin = 4;
// Pictures kept across browsers, counted in kilobytes.
constexpr int imageCacheKilobytes = 64 * 1024;

QMutex& observerMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void(const QString&)>& imageReadObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

QCache<QString, QImage>& imageCache()
{
    static QCache<QString, QImage> cache(imageCacheKilobytes);
    return cache;
}

QString cacheKey(const QString& path, int side)
{
    return path + QLatin1Char('@') + QString::number(side);
}

// Reads the picture no larger than the side needs; any thread.
QImage readPicture(const QString& path, int side)
{
    {
        QMutexLocker lock(&observerMutex());
        if (imageReadObserver())
            imageReadObserver()(path);
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

int imageCost(const QImage& image)
{
    return std::max(1, int(image.sizeInBytes() / 1024));
}

} // namespace

// The rows of a browser as its data source gave them at the last reload, with the pictures
// read so far.
class KSImageBrowserModel : public QAbstractListModel {
public:
    explicit KSImageBrowserModel(KSImageBrowser& browser) : QAbstractListModel(&browser), m_browser(browser) {}

    struct Row {
        QString itemID;
        QString title;
        QString path;
        QImage image;
    };

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Row& row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return row.title;
        case Qt::DecorationRole:
            if (row.image.isNull())
                const_cast<KSImageBrowserModel*>(this)->requestImage(index.row());
            return row.image;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
    }

    void reload()
    {
        beginResetModel();
        m_rows.clear();
        if (KSImageBrowserDataSource* source = m_browser.dataSource()) {
            const quint32 count = source->numberOfItemsInImageBrowser(m_browser);
            m_rows.reserve(count);
            for (quint32 index = 0; index < count; ++index) {
                Row row;
                row.itemID = source->imageBrowserItemIDAtIndex(m_browser, index);
                row.title = source->imageBrowserTitleOfItemAtIndex(m_browser, index);
                source->imageBrowserImageOrPathOfItemAtIndex(m_browser, &row.image, &row.path, index);
                if (row.image.isNull() && !row.path.isEmpty()) {
                    if (const QImage* cached = imageCache().object(cacheKey(row.path, side())))
                        row.image = *cached;
                }
                m_rows.append(row);
            }
        }
        endResetModel();
        if (!m_browser.lazyImageLoading()) {
            // Every picture now, on this thread: a printout draws the page at once.
            for (qsizetype index = 0; index < m_rows.size(); ++index) {
                Row& row = m_rows[index];
                if (row.image.isNull() && !row.path.isEmpty())
                    remember(row.path, readPicture(row.path, side()));
            }
        }
    }

    const QList<Row>& rows() const { return m_rows; }
    bool hasPending() const { return !m_pending.isEmpty(); }

private:
    int side() const { return int(std::ceil(m_browser.imageWidth())); }

    void requestImage(int rowIndex)
    {
        const QString path = m_rows.at(rowIndex).path;
        if (path.isEmpty() || m_pending.contains(path) || m_failed.contains(path))
            return;
        if (const QImage* cached = imageCache().object(cacheKey(path, side()))) {
            m_rows[rowIndex].image = *cached;
            return;
        }
        auto* watcher = new QFutureWatcher<QImage>(this);
        m_pending.insert(path, watcher);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path] {
            m_pending.remove(path);
            watcher->deleteLater();
            remember(path, watcher->result());
            if (m_pending.isEmpty())
                Q_EMIT m_browser.imagesLoaded();
        });
        watcher->setFuture(QtConcurrent::run(readPicture, path, side()));
    }

    // Puts the picture into the cache and into every row that shows it.
    void remember(const QString& path, const QImage& image)
    {
        if (image.isNull()) {
            m_failed.insert(path);
            return;
        }
        imageCache().insert(cacheKey(path, side()), new QImage(image), imageCost(image));
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            if (m_rows.at(index).path == path) {
                m_rows[index].image = image;
                const QModelIndex changed = this->index(int(index));
                Q_EMIT dataChanged(changed, changed, {Qt::DecorationRole});
            }
        }
    }

    KSImageBrowser& m_browser;
    QList<Row> m_rows;
    QHash<QString, QFutureWatcher<QImage>*> m_pending;
    QSet<QString> m_failed;
};

namespace {

// A cell: the picture centred in its square, the title under it, the selection as a tinted
// frame.
class KSImageBrowserCell : public QStyledItemDelegate {
public:
    explicit KSImageBrowserCell(KSImageBrowser& browser) : QStyledItemDelegate(&browser), m_browser(browser) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF cell = QRectF(option.rect).adjusted(2, 2, -2, -2);
        if (option.state & QStyle::State_Selected) {
            painter->setBrush(m_browser.selectionColor());
            QPen border(m_browser.selectionBorderColor());
            border.setWidthF(m_browser.selectionBorderThickness());
            painter->setPen(border);
            painter->drawRoundedRect(cell, 4, 4);
        }
        const qreal side = m_browser.imageWidth();
        const QRectF square(cell.center().x() - side / 2, cell.top() + cellPadding - 2, side, side);
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        if (!image.isNull()) {
            const QSizeF fitted = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatio);
            const QRectF target(square.center().x() - fitted.width() / 2, square.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
            painter->drawImage(target, image);
        }
        const QRectF titleRect(cell.left(), square.bottom() + 2, cell.width(), option.fontMetrics.height());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, int(titleRect.width())));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_browser.gridSize(); }

private:
    KSImageBrowser& m_browser;
};

} // namespace

KSImageBrowser::KSImageBrowser(QWidget* parent)
    : QListView(parent)
    , m_model(new KSImageBrowserModel(*this))
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
    setViewportMargins(gridMargin, gridMargin, gridMargin, gridMargin);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setItemDelegate(new KSImageBrowserCell(*this));
    setModel(m_model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &KSImageBrowser::selectedIndexesChanged);
    updateGrid();
}

KSImageBrowser::~KSImageBrowser() = default;

void KSImageBrowser::setDataSource(KSImageBrowserDataSource* dataSource)
{
    m_dataSource = dataSource;
}

void KSImageBrowser::setImageWidth(float width)
{
    m_imageWidth = std::max(8.0f, width);
    updateGrid();
}

void KSImageBrowser::updateGrid()
{
    const int side = int(std::ceil(m_imageWidth));
    setGridSize(QSize(side + 2 * cellPadding, side + 2 * cellPadding + fontMetrics().height()));
    fitHeight();
}

void KSImageBrowser::registerForDraggedTypes(const QStringList& types)
{
    m_draggedTypes = types;
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void KSImageBrowser::reloadData()
{
    m_model->reload();
    fitHeight();
}

quint32 KSImageBrowser::numberOfItems() const
{
    return quint32(m_model->rows().size());
}

QList<quint32> KSImageBrowser::selectedItemIndexes() const
{
    QList<quint32> indexes;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        indexes.append(quint32(index.row()));
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void KSImageBrowser::setSelectedIndexes(const QList<quint32>& indexes)
{
    QItemSelection selection;
    for (quint32 index : indexes) {
        if (index < numberOfItems()) {
            const QModelIndex item = m_model->index(int(index));
            selection.select(item, item);
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void KSImageBrowser::deleteSelectedItems()
{
    const QList<quint32> indexes = selectedItemIndexes();
    if (indexes.isEmpty() || !m_dataSource)
        return;
    m_dataSource->imageBrowserRemoveItemsAtIndexes(*this, indexes);
    reloadData();
}

QImage KSImageBrowser::shownImageAtIndex(quint32 index) const
{
    return index < numberOfItems() ? m_model->rows().at(index).image : QImage();
}

QString KSImageBrowser::shownTitleAtIndex(quint32 index) const
{
    return index < numberOfItems() ? m_model->rows().at(index).title : QString();
}

bool KSImageBrowser::hasPendingImages() const
{
    return m_model->hasPending();
}

int KSImageBrowser::requiredHeight(int width) const
{
    const QSize cell = gridSize();
    const int columns = std::max(1, (width - 2 * gridMargin) / std::max(1, cell.width()));
    const int rows = std::max(1, (int(numberOfItems()) + columns - 1) / columns);
    return rows * cell.height() + 2 * gridMargin;
}

void KSImageBrowser::fitHeight()
{
    const int required = requiredHeight(width());
    if (height() != required)
        resize(width(), required);
}

void KSImageBrowser::setImageReadObserver(std::function<void(const QString& path)> observer)
{
    QMutexLocker lock(&observerMutex());
    imageReadObserver() = std::move(observer);
}

void KSImageBrowser::clearImageCache()
{
    imageCache().clear();
}

void KSImageBrowser::deleteKeyPressed()
{
    deleteSelectedItems();
}

void KSImageBrowser::keyPressEvent(QKeyEvent* event)
{
    if (m_delegate)
        m_delegate->imageBrowserKeyPressed(*this, event->key());
    if (m_allowsDeleting && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        deleteKeyPressed();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void KSImageBrowser::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_delegate) {
        m_delegate->imageBrowserItemWasDoubleClickedAtIndex(*this, quint32(index.row()));
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void KSImageBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    // The delegate reads the item under the mouse while it prepares the menu. The event comes
    // through the viewport, in its coordinates.
    const QModelIndex index = indexAt(event->pos());
    m_indexOfItemForMenu = index.isValid() ? quint32(index.row()) : notFound;
    QMenu* menu = m_delegate ? m_delegate->imageBrowserMenuForEvent(*this) : nullptr;
    if (!menu)
        return;
    if (m_selectItemWhenShowingMenu && index.isValid() && !selectionModel()->isSelected(index))
        setSelectedIndexes({quint32(index.row())});
    menu->popup(event->globalPos());
}

void KSImageBrowser::setAllowsMultipleSelection(bool allows)
{
    setSelectionMode(allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool KSImageBrowser::allowsMultipleSelection() const
{
    return selectionMode() != QAbstractItemView::SingleSelection;
}

QItemSelectionModel::SelectionFlags KSImageBrowser::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (!m_avoidEmptySelection || numberOfItems() == 0)
        return command;
    // A click on empty space, or one that would take away the only selected item, keeps the selection.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const bool removes = command.testFlag(QItemSelectionModel::Deselect) || command.testFlag(QItemSelectionModel::Toggle);
    if (removes && selectionModel()->isSelected(index) && selectionModel()->selectedIndexes().size() <= 1)
        return QItemSelectionModel::NoUpdate;
    return command;
}

void KSImageBrowser::startDrag(Qt::DropActions)
{
    const QList<quint32> indexes = selectedItemIndexes();
    if (indexes.isEmpty() || !m_dataSource)
        return;
    auto* contents = new QMimeData;
    if (!m_dataSource->imageBrowserWriteItemsAtIndexes(*this, indexes, *contents)) {
        delete contents;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(contents);
    const QImage first = shownImageAtIndex(indexes.first());
    if (!first.isNull())
        drag->setPixmap(QPixmap::fromImage(first.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool KSImageBrowser::isOwnDrag(const QDropEvent* event) const
{
    return event->source() == this;
}

bool KSImageBrowser::takesForeignContents(const QMimeData* contents) const
{
    if (!contents || !m_draggingDestination)
        return false;
    return std::any_of(m_draggedTypes.cbegin(), m_draggedTypes.cend(), [contents](const QString& type) { return contents->hasFormat(type); });
}

Qt::DropAction KSImageBrowser::foreignDropAction(const QMimeData* contents, bool entering) const
{
    if (!takesForeignContents(contents))
        return Qt::IgnoreAction;
    return entering ? m_draggingDestination->draggingEntered(*contents) : m_draggingDestination->draggingUpdated(*contents);
}

quint32 KSImageBrowser::dropIndexAt(const QPoint& point) const
{
    const quint32 count = numberOfItems();
    if (count == 0)
        return 0;
    const QRect first = visualRect(m_model->index(0));
    const QSize cell = gridSize();
    const int columns = std::max(1, (viewport()->width()) / std::max(1, cell.width()));
    const int row = std::max(0, (point.y() - first.top()) / std::max(1, cell.height()));
    const int offset = point.x() - first.left();
    int column = std::clamp(offset / std::max(1, cell.width()), 0, columns - 1);
    // The right half of a cell drops after it.
    if (offset - column * cell.width() > cell.width() / 2)
        ++column;
    return quint32(std::clamp<qint64>(qint64(row) * columns + column, 0, count));
}

void KSImageBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOwnDrag(event)) {
        if (!m_allowsReordering) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        const Qt::DropAction action = foreignDropAction(event->mimeData(), true);
        if (action == Qt::IgnoreAction) {
            event->ignore();
            return;
        }
        event->setDropAction(action);
        event->accept();
    }
    m_dragDestinationIndex = dropIndexAt(event->position().toPoint());
    viewport()->update();
}

void KSImageBrowser::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = isOwnDrag(event) ? (m_allowsReordering ? Qt::MoveAction : Qt::IgnoreAction) : foreignDropAction(event->mimeData(), false);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        m_dragDestinationIndex = noDropIndex;
    } else {
        event->setDropAction(action);
        event->accept();
        m_dragDestinationIndex = dropIndexAt(event->position().toPoint());
    }
    viewport()->update();
}

void KSImageBrowser::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragDestinationIndex = noDropIndex;
    viewport()->update();
    event->accept();
}

void KSImageBrowser::dropEvent(QDropEvent* event)
{
    m_dragDestinationIndex = dropIndexAt(event->position().toPoint());
    if (isOwnDrag(event)) {
        const QList<quint32> moved = selectedItemIndexes();
        if (m_allowsReordering && m_dataSource && !moved.isEmpty()) {
            m_dataSource->imageBrowserMoveItemsAtIndexes(*this, moved, m_dragDestinationIndex);
            reloadData();
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    } else if (takesForeignContents(event->mimeData())) {
        // The destination reads the index while it stores the drop.
        m_draggingDestination->performDragOperation(*event->mimeData());
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    m_dragDestinationIndex = noDropIndex;
    viewport()->update();
}

void KSImageBrowser::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    fitHeight();
}

QRect KSImageBrowser::dropMarkerRect() const
{
    const quint32 count = numberOfItems();
    if (m_dragDestinationIndex == noDropIndex || count == 0)
        return {};
    const bool after = m_dragDestinationIndex >= count;
    const QRect cell = visualRect(m_model->index(int(after ? count - 1 : m_dragDestinationIndex)));
    const int x = after ? cell.right() : cell.left();
    return QRect(x - 1, cell.top() + 4, 3, cell.height() - 8);
}

void KSImageBrowser::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    const QRect marker = dropMarkerRect();
    if (marker.isNull())
        return;
    QPainter painter(viewport());
    painter.fillRect(marker, palette().color(QPalette::Highlight));
}
