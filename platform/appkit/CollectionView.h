#pragma once

#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace appkit {

class CollectionView;

// One item of a collection view: a view controller for one object of the content, selected or
// not.
class CollectionViewItem : public ViewController {
    Q_OBJECT
public:
    explicit CollectionViewItem(QObject* parent = nullptr);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);

    CollectionView* collectionView() const { return m_collectionView; }
    void setCollectionView(CollectionView* view) { m_collectionView = view; }

private:
    bool m_selected = false;
    QPointer<CollectionView> m_collectionView;
};

// A grid of items made from a prototype, one per object of the content, filling rows from the
// left, as many columns as fit the width. A click selects one item.
class CollectionView : public QWidget {
    Q_OBJECT
public:
    using ItemPrototype = std::function<std::unique_ptr<CollectionViewItem>()>;

    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    void setItemPrototype(ItemPrototype prototype);
    const QVariantList& content() const { return m_content; }
    // Makes the items anew.
    void setContent(const QVariantList& content);
    const QList<CollectionViewItem*>& items() const { return m_items; }
    CollectionViewItem* itemAtIndex(qsizetype index) const;

    // Items are at least and at most this large; an invalid size leaves that side free. The
    // minimum is the prototype's size at first.
    QSize minItemSize() const { return m_minItemSize; }
    void setMinItemSize(const QSize& size);
    QSize maxItemSize() const { return m_maxItemSize; }
    void setMaxItemSize(const QSize& size);
    // The size every item gets.
    QSize itemSize() const;

    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    QList<qsizetype> selectionIndexes() const;
    void setSelectionIndexes(const QList<qsizetype>& indexes);

    // What an owner runs once the view and its items are set up; nothing here.
    virtual void awakeFromNib();

    // Lays the items out and takes the height they need.
    void tile();

Q_SIGNALS:
    void selectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeItems();

    ItemPrototype m_prototype;
    QVariantList m_content;
    QList<CollectionViewItem*> m_items;
    QSize m_minItemSize;
    QSize m_maxItemSize;
    QSize m_prototypeSize;
    bool m_selectable = true;
    bool m_tiling = false;
};

} // namespace appkit
