#include "KSCollectionView.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/ViewHierarchy.h"

#include <QScrollArea>

#include <cmath>

void KSCollectionView::awakeFromNib()
{
    setMinItemSize(QSize(0, 0));
}

void KSCollectionViewItem::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    appkit::CollectionViewItem::setSelected(selected);
    Q_EMIT selectedChanged(selected);
}

void TableCollectionView::awakeFromNib()
{
    KSCollectionView::awakeFromNib();
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* scrollArea = qobject_cast<QScrollArea*>(above)) {
            if (auto* scrollView = qobject_cast<KSCollectionViewScrollView*>(scrollArea))
                scrollView->setPreventScrolling(true);
            return;
        }
    }
}

TableCollectionViewItemView::TableCollectionViewItemView(QWidget* parent)
    : QWidget(parent)
{
}

void TableCollectionViewItemView::awakeFromNib()
{
    appkit::setAutoresizesSubviews(this, false);
    appkit::setFrameSize(this, QSize(width(), int(std::ceil(calculateMaximumSubViewHeight()))));
    resizeSubViews();
    if (!std::exchange(m_awaked, true))
        connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, &TableCollectionViewItemView::resizeSubViews);
}

float TableCollectionViewItemView::calculateMaximumSubViewHeight() const
{
    float highest = 0;
    for (const QWidget* subview : appkit::subviews(this))
        highest = std::max(highest, float(subview->height()));
    return highest;
}

void TableCollectionViewItemView::resizeSubViews()
{
    const QList<QWidget*> columns = appkit::subviews(this);
    if (columns.isEmpty())
        return;
    const float columnWidth = float(width()) / float(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QWidget* column = columns.at(i);
        appkit::setFrame(column, appkit::roundedFrame(QRectF(float(i) * columnWidth, 0, columnWidth, column->height())));
    }
}
