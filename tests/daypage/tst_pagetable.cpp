#include "support/TestEnvironment.h"

#include "MacOS/daypage/tables/PageTableView.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Marks the rows it is told to.
class RowMarker : public QObject, public PageTableHighlighting {
public:
    bool shouldHighlightRow(PageTableView*, int row) override { return marked.contains(row); }
    QList<int> marked;
};

QStandardItemModel* modelWithRows(int rows, QObject* parent)
{
    auto* model = new QStandardItemModel(rows, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Subject"), QStringLiteral("From")});
    for (int row = 0; row < rows; ++row) {
        model->setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        model->setItem(row, 1, new QStandardItem(QStringLiteral("someone")));
    }
    return model;
}

using Range = PageTableView::SelectionRange;

} // namespace

Q_DECLARE_METATYPE(std::optional<Range>)

// The tables of the day page: as tall as their rows, scrolling the page instead of themselves.
class PageTableTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theHolderIsAsTallAsTheRowsPlusOne()
    {
        PageTableScrollView holder;
        holder.resize(400, 500);
        auto* table = new PageTableView;
        holder.setWidget(table);
        auto* model = modelWithRows(0, table);
        table->setModel(model);
        table->awakeFromNib();
        const int spare = table->requiredHeight();
        QCOMPARE(holder.height(), spare);
        QVERIFY(spare >= table->verticalHeader()->defaultSectionSize());

        model->insertRows(0, 3);
        QCOMPARE(holder.height(), spare + 3 * table->rowHeight(0));
        model->removeRows(0, 2);
        QCOMPARE(holder.height(), spare + table->rowHeight(0));
    }

    void theRowToShowFollowsTheSelectionsDirection_data()
    {
        QTest::addColumn<Range>("last");
        QTest::addColumn<std::optional<Range>>("selected");
        QTest::addColumn<qint64>("lastKnownRow");
        QTest::addColumn<std::optional<qint64>>("shown");
        const std::optional<qint64> none;
        QTest::newRow("extended downwards: the new last row") << Range{2, 0} << std::optional<Range>(Range{2, 3}) << qint64(2) << std::optional<qint64>(5);
        QTest::newRow("extended upwards: the new first row") << Range{4, 1} << std::optional<Range>(Range{1, 4}) << qint64(5) << std::optional<qint64>(1);
        QTest::newRow("the same rows again: nothing") << Range{4, 1} << std::optional<Range>(Range{4, 1}) << qint64(5) << none;
        QTest::newRow("the row shown already: nothing") << Range{1, 0} << std::optional<Range>(Range{3, 0}) << qint64(3) << none;
        QTest::newRow("no selection: nothing") << Range{1, 0} << std::optional<Range>() << qint64(1) << none;
    }

    void theRowToShowFollowsTheSelectionsDirection()
    {
        QFETCH(Range, last);
        QFETCH(std::optional<Range>, selected);
        QFETCH(qint64, lastKnownRow);
        QFETCH(std::optional<qint64>, shown);
        QCOMPARE(PageTableView::rowToShow(selected, last, lastKnownRow), shown);
        if (!selected)
            QCOMPARE(lastKnownRow, PageTableView::notFound);
    }

    void extendingWithShiftScrollsThePageToTheNewRow()
    {
        QWidget window;
        auto* page = new QScrollArea(&window);
        page->resize(400, 200);
        auto* document = new QWidget;
        document->resize(400, 2000);
        auto* holder = new PageTableScrollView(document);
        holder->setGeometry(0, 0, 400, 100);
        auto* table = new PageTableView;
        holder->setWidget(table);
        table->setModel(modelWithRows(40, table));
        table->awakeFromNib();
        page->setWidget(document);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy scrolls(table, &PageTableView::scrollRequested);

        table->setFocus();
        // The focus alone selects the first row without moving the page.
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(scrolls.size(), 0);
        table->selectRow(10);
        QCOMPARE(scrolls.size(), 1);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(scrolls.size(), 3);
        QCOMPARE(scrolls.last().at(0).toPoint().y(), QRect(0, table->rowViewportPosition(12), 10, table->rowHeight(12)).center().y());
        QVERIFY(page->verticalScrollBar()->value() > 0);
    }

    void theMarkerShowsUnderMatchingRowsThatAreNotSelected()
    {
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* holder = new PageTableScrollView(&window);
        holder->setGeometry(0, 30, 300, 200);
        auto* table = new PageTableView;
        holder->setWidget(table);
        RowMarker marker;
        marker.marked = {1, 2};
        table->setModel(modelWithRows(4, table));
        table->setHighlightingDelegate(&marker);
        table->awakeFromNib();
        window.resize(300, 230);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        table->setFocus();
        QVERIFY(table->hasFocus());
        table->selectionModel()->select(table->model()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const auto colourAt = [&](int row) {
            const QImage grab = table->viewport()->grab().toImage();
            return grab.pixelColor(table->columnViewportPosition(1) + 20, table->rowViewportPosition(row) + table->rowHeight(row) / 2);
        };
        const auto isYellow = [](const QColor& colour) { return colour.red() > 200 && colour.green() > 180 && colour.blue() < 100; };
        // The rows settle once the header has its size.
        QTRY_VERIFY(isYellow(colourAt(1)));
        QVERIFY(!isYellow(colourAt(0)));
        // A selected row shows the selection, not the marker.
        QCOMPARE(colourAt(2).rgb(), table->palette().color(QPalette::Active, QPalette::Highlight).rgb());

        // Without the keyboard the selected row shows no selection colour.
        other->setFocus();
        QCOMPARE(colourAt(2).rgb(), table->palette().color(QPalette::Base).rgb());
    }

    void theWheelOverATableScrollsThePage()
    {
        QScrollArea page;
        page.resize(300, 200);
        auto* document = new QWidget;
        document->resize(300, 2000);
        auto* holder = new PageTableScrollView(document);
        holder->setGeometry(0, 0, 300, 150);
        auto* table = new PageTableView;
        holder->setWidget(table);
        table->setModel(modelWithRows(40, table));
        page.setWidget(document);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWheelEvent wheel(QPointF(50, 50), table->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        QVERIFY(page.verticalScrollBar()->value() > 0);
        QCOMPARE(table->verticalScrollBar()->value(), 0);
    }
};

LORVENDALE_TEST_MAIN(PageTableTest)
#include "tst_pagetable.moc"
