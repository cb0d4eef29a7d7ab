#include "support/TestEnvironment.h"

#include "MacOS/shell/collections/KSCollectionView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

QWidget* column(QWidget* row, int height)
{
    auto* view = new QWidget(row);
    view->resize(30, height);
    return view;
}

QList<QRect> frames(const QWidget* row)
{
    QList<QRect> result;
    for (const QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        result.append(child->geometry());
    return result;
}

} // namespace

class CollectionViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsLayTheirSubviewsOutAsColumns()
    {
        TableCollectionViewItemView row;
        row.resize(300, 5);
        column(&row, 17);
        column(&row, 20);
        column(&row, 18);
        row.awakeFromNib();
        QCOMPARE(row.height(), 20);
        QCOMPARE(row.calculateMaximumSubViewHeight(), 20.0f);
        QCOMPARE(frames(&row), QList<QRect>({{0, 0, 100, 17}, {100, 0, 100, 20}, {200, 0, 100, 18}}));
        appkit::setFrameSize(&row, QSize(450, 20));
        QCOMPARE(frames(&row), QList<QRect>({{0, 0, 150, 17}, {150, 0, 150, 20}, {300, 0, 150, 18}}));

        TableCollectionViewItemView empty;
        empty.awakeFromNib();
        QCOMPARE(empty.height(), 0);
    }

    void selectionIsAnnouncedOnlyWhenItChanges()
    {
        KSCollectionView collection;
        collection.resize(200, 100);
        collection.setItemPrototype([] {
            auto item = std::make_unique<KSCollectionViewItem>();
            item->view()->resize(200, 30);
            return item;
        });
        collection.setContent({QStringLiteral("a"), QStringLiteral("b")});
        auto* item = static_cast<KSCollectionViewItem*>(collection.itemAtIndex(1));
        QSignalSpy selected(item, &KSCollectionViewItem::selectedChanged);
        item->setSelected(true);
        item->setSelected(true);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toBool(), true);
        QCOMPARE(item->property("selected").toBool(), true);
        // A click on the other item moves the selection.
        QTest::mouseClick(&collection, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(selected.count(), 2);
        QCOMPARE(selected.last().first().toBool(), false);
        QCOMPARE(collection.selectionIndexes(), QList<qsizetype>{0});
        QCOMPARE(collection.itemAtIndex(1)->view()->geometry(), QRect(0, 30, 200, 30));

        collection.awakeFromNib();
        QCOMPARE(collection.minItemSize(), QSize(0, 0));
    }

    void wheelOverATableScrollsThePage()
    {
        QScrollArea page;
        page.resize(200, 100);
        auto* content = new QWidget;
        content->resize(200, 1000);
        page.setWidget(content);
        auto* tableScroll = new KSCollectionViewScrollView(content);
        tableScroll->setGeometry(0, 0, 200, 80);
        auto* table = new TableCollectionView;
        table->resize(200, 500);
        tableScroll->setWidget(table);
        table->awakeFromNib();
        QVERIFY(tableScroll->preventScrolling());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QWheelEvent wheel(QPointF(10, 10), tableScroll->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tableScroll->viewport(), &wheel);
        QVERIFY(page.verticalScrollBar()->value() > 0);
        QCOMPARE(tableScroll->verticalScrollBar()->value(), 0);

        // Without the flag the wheel does nothing at all.
        tableScroll->setPreventScrolling(false);
        const int before = page.verticalScrollBar()->value();
        QCoreApplication::sendEvent(tableScroll->viewport(), &wheel);
        QCOMPARE(page.verticalScrollBar()->value(), before);
        QCOMPARE(tableScroll->verticalScrollBar()->value(), 0);
    }
};

LORVENDALE_TEST_MAIN(CollectionViewsTest)
#include "tst_collectionviews.moc"
