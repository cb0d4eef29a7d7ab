#pragma once

#include "MacOS/shell/lists/WheelPassingScrollView.h"
#include "platform/appkit/CollectionView.h"

// A collection view whose items may be as small as their content.
class KSCollectionView : public appkit::CollectionView {
    Q_OBJECT
public:
    using appkit::CollectionView::CollectionView;
    void awakeFromNib() override;
};

// An item whose selection can be observed: a change of it is announced, a repeat is not.
class KSCollectionViewItem : public appkit::CollectionViewItem {
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)
public:
    using appkit::CollectionViewItem::CollectionViewItem;
    void setSelected(bool selected) override;

Q_SIGNALS:
    void selectedChanged(bool selected);
};

// The scroll view of collection views; it scrolls by the wheel only by handing it on.
class KSCollectionViewScrollView : public WheelPassingScrollView {
    Q_OBJECT
public:
    using WheelPassingScrollView::WheelPassingScrollView;
};

// A collection view shown as a table: one item per row, which the page around it scrolls.
class TableCollectionView : public KSCollectionView {
    Q_OBJECT
public:
    using KSCollectionView::KSCollectionView;
    void awakeFromNib() override;
};

class TableCollectionViewItem : public KSCollectionViewItem {
    Q_OBJECT
public:
    using KSCollectionViewItem::KSCollectionViewItem;
};

// The view of one table row: its subviews are equal columns across its width, and the row is
// as high as the highest of them.
class TableCollectionViewItemView : public QWidget {
    Q_OBJECT
public:
    explicit TableCollectionViewItemView(QWidget* parent = nullptr);

    TableCollectionView* collectionView() const { return m_collectionView; }
    void setCollectionView(TableCollectionView* view) { m_collectionView = view; }

    // Once the columns are in: the row takes their height and lays them out, and does so
    // again whenever its frame changes.
    void awakeFromNib();
    float calculateMaximumSubViewHeight() const;
    void resizeSubViews();

private:
    QPointer<TableCollectionView> m_collectionView;
    bool m_awaked = false;
};
