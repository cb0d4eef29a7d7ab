#include "CollectionView.h"

#include "FrameWatcher.h"
#include "ViewHierarchy.h"

#include <QMouseEvent>

#include <algorithm>

namespace appkit {

CollectionViewItem::CollectionViewItem(QObject* parent)
    : ViewController(parent)
{
}

void CollectionViewItem::setSelected(bool selected)
{
    m_selected = selected;
}

CollectionView::CollectionView(QWidget* parent)
    : QWidget(parent)
{
}

CollectionView::~CollectionView()
{
    removeItems();
}

void CollectionView::setItemPrototype(ItemPrototype prototype)
{
    m_prototype = std::move(prototype);
    m_prototypeSize = QSize();
    if (m_prototype) {
        if (const std::unique_ptr<CollectionViewItem> sample = m_prototype())
            m_prototypeSize = sample->view()->size();
    }
    if (!m_minItemSize.isValid())
        m_minItemSize = m_prototypeSize;
    setContent(m_content);
}

void CollectionView::setContent(const QVariantList& content)
{
    removeItems();
    m_content = content;
    if (m_prototype) {
        for (const QVariant& object : content) {
            std::unique_ptr<CollectionViewItem> item = m_prototype();
            if (!item)
                continue;
            item->setRepresentedObject(object);
            item->setCollectionView(this);
            item->setParent(this);
            item->view()->setParent(this);
            item->view()->show();
            m_items.append(item.release());
        }
    }
    tile();
}

CollectionViewItem* CollectionView::itemAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void CollectionView::setMinItemSize(const QSize& size)
{
    m_minItemSize = size;
    tile();
}

void CollectionView::setMaxItemSize(const QSize& size)
{
    m_maxItemSize = size;
    tile();
}

QSize CollectionView::itemSize() const
{
    QSize size = m_prototypeSize.isValid() ? m_prototypeSize : QSize(0, 0);
    if (m_minItemSize.isValid())
        size = size.expandedTo(m_minItemSize);
    if (m_maxItemSize.isValid() && !m_maxItemSize.isEmpty())
        size = size.boundedTo(m_maxItemSize);
    return size;
}

QList<qsizetype> CollectionView::selectionIndexes() const
{
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->isSelected())
            indexes.append(i);
    }
    return indexes;
}

void CollectionView::setSelectionIndexes(const QList<qsizetype>& indexes)
{
    if (indexes == selectionIndexes())
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setSelected(indexes.contains(i));
    Q_EMIT selectionChanged();
}

void CollectionView::awakeFromNib()
{
}

void CollectionView::tile()
{
    if (m_tiling)
        return;
    m_tiling = true;
    const QSize size = itemSize();
    const int columns = size.width() > 0 ? std::max(1, width() / size.width()) : 1;
    // Items share the width of their row.
    const int columnWidth = std::max(size.width(), width() / columns);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const int row = int(i / columns);
        const int column = int(i % columns);
        setFrame(m_items.at(i)->view(), QRect(column * columnWidth, row * size.height(), columnWidth, size.height()));
    }
    const int rows = int((m_items.size() + columns - 1) / columns);
    setFrameSize(this, QSize(width(), std::max(rows * size.height(), 0)));
    m_tiling = false;
}

void CollectionView::mousePressEvent(QMouseEvent* event)
{
    if (!m_selectable)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->view()->geometry().contains(point)) {
            setSelectionIndexes({i});
            return;
        }
    }
    setSelectionIndexes({});
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tile();
}

void CollectionView::removeItems()
{
    const QList<CollectionViewItem*> items = std::exchange(m_items, {});
    for (CollectionViewItem* item : items)
        delete item;
}

} // namespace appkit
