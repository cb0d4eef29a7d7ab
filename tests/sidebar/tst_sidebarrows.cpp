#include "SidebarFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/sidebar/SelectionViewItemRows.h"
#include "MacOS/search/sidebar/SelectionViewRowDrop.h"

#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QTest>

using namespace sidebartest;

namespace {

// How many pixels of the image are close to the colour.
int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200 && std::abs(pixel.red() - color.red()) < 40 && std::abs(pixel.green() - color.green()) < 40 &&
                std::abs(pixel.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

// The row drawn on a transparent strip, its icon left out by the indent of the title.
QImage drawTitle(const SelectionViewRow& row)
{
    QImage image(240, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    row.drawWithFrame(painter, QRectF(0, 0, 240, 16));
    painter.end();
    return image.copy(40, 0, 200, 16);
}

} // namespace

class SidebarRowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_fixture = std::make_unique<SidebarFixture>();
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void init() { m_fixture->empty(); }

    // Four searches in table rows 4 to 7, below the diagrams' and the searches' title rows.
    void aDroppedRowTakesItsNewPlaceAmongItsKind_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("second below the fourth") << 4 << 7 << 5 << 8 << QList<int>{0, 2, 3, 1};
        QTest::newRow("onto its own place") << 4 << 7 << 5 << 5 << QList<int>{0, 1, 2, 3};
        QTest::newRow("just below itself") << 4 << 7 << 5 << 6 << QList<int>{0, 1, 2, 3};
        QTest::newRow("last to the top") << 4 << 7 << 7 << 4 << QList<int>{3, 0, 1, 2};
        QTest::newRow("first below the third") << 4 << 7 << 4 << 7 << QList<int>{1, 2, 0, 3};
        QTest::newRow("onto the title row above") << 4 << 7 << 5 << 3 << QList<int>{};
        QTest::newRow("below the row after the last") << 4 << 7 << 5 << 9 << QList<int>{};
        QTest::newRow("dragged from another group") << 4 << 7 << 2 << 5 << QList<int>{};
        QTest::newRow("a single row onto itself") << 4 << 4 << 4 << 4 << QList<int>{0};
    }

    void aDroppedRowTakesItsNewPlaceAmongItsKind()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, dragged);
        QFETCH(int, proposed);
        QFETCH(QList<int>, order);
        SelectionViewRowRange range;
        for (int row = first; row <= last; ++row)
            range.include(row);
        QCOMPARE(range.acceptsDrop(dragged, proposed), !order.isEmpty());
        QCOMPARE(range.orderAfterDrop(dragged, proposed), order);
    }

    void aKindWithoutRowsRefusesEveryDrop()
    {
        const SelectionViewRowRange range;
        QVERIFY(!range.acceptsDrop(0, 0));
        QVERIFY(range.orderAfterDrop(0, 0).isEmpty());
    }

    void aBlankNameShowsThePlaceholder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("named") << QStringLiteral("Holidays") << QStringLiteral("Holidays") << false;
        QTest::newRow("empty") << QString() << QStringLiteral("no name") << true;
        QTest::newRow("blanks only") << QStringLiteral("  \t ") << QStringLiteral("no name") << true;
    }

    void aBlankNameShowsThePlaceholder()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(bool, placeholder);
        SelectionViewSearchRow row(nullptr, m_fixture->addSearch(title, 0));
        QCOMPARE(row.title().text, shown);
        QCOMPARE(row.title().placeholder, placeholder);
        row.dispose();
    }

    void aDiagramWithoutTitleShowsItsDataAndTypeAndABookmarkItsDate()
    {
        Diagram* diagram = m_fixture->addDiagram(QString(), 0);
        SelectionViewDiagramRow diagramRow(nullptr, diagram);
        QCOMPARE(diagramRow.title().text, diagram->displayTitle());
        QVERIFY(!diagramRow.title().placeholder);

        SelectionViewBookmarkRow untitled(nullptr, m_fixture->addBookmark(day(2024, 2, 29), QStringLiteral(" "), 0));
        QCOMPARE(untitled.title().text, QStringLiteral("Thursday, February 29, 2024"));
        QVERIFY(!untitled.title().placeholder);
        SelectionViewBookmarkRow titled(nullptr, m_fixture->addBookmark(day(2024, 2, 29), QStringLiteral("Leap day"), 1));
        QCOMPARE(titled.title().text, QStringLiteral("Leap day"));
        for (SelectionViewRow* row : std::initializer_list<SelectionViewRow*>{&diagramRow, &untitled, &titled})
            row->dispose();
    }

    // The placeholder is grey, a real name black, and the selected row's title white.
    void theTitleColourFollowsTheSelectionAndThePlaceholder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("placeholder") << QString() << false << QColor(Qt::gray);
        QTest::newRow("placeholder selected") << QString() << true << QColor(Qt::white);
        QTest::newRow("named") << QStringLiteral("Holidays") << false << QColor(Qt::black);
        QTest::newRow("named selected") << QStringLiteral("Holidays") << true << QColor(Qt::white);
    }

    void theTitleColourFollowsTheSelectionAndThePlaceholder()
    {
        QFETCH(QString, title);
        QFETCH(bool, highlighted);
        QFETCH(QColor, colour);
        SelectionViewSearchRow row(nullptr, m_fixture->addSearch(title, 0));
        row.setHighlighted(highlighted);
        const QImage image = drawTitle(row);
        const QList<QColor> others = {QColor(Qt::gray), QColor(Qt::white), QColor(Qt::black)};
        const int matching = pixelsNear(image, colour);
        QVERIFY2(matching > 10, qPrintable(QStringLiteral("%1 pixels of the title colour").arg(matching)));
        for (const QColor& other : others) {
            if (other != colour)
                QVERIFY(pixelsNear(image, other) < matching / 4);
        }
        row.dispose();
    }

    void aLongTitleEndsBeforeTheRightEdge()
    {
        SelectionViewSearchRow row(nullptr, m_fixture->addSearch(QString(60, QLatin1Char('W')), 0));
        QImage image(160, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        row.drawWithFrame(painter, QRectF(0, 0, 120, 16));
        painter.end();
        QCOMPARE(pixelsNear(image.copy(121, 0, 39, 16), QColor(Qt::black)), 0);
        QVERIFY(pixelsNear(image.copy(60, 0, 60, 16), QColor(Qt::black)) > 10);
        row.dispose();
    }

    void rowsAreEqualWhenTheyStandForTheSameObject()
    {
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("A"), 0);
        SelectionViewSearchRow first(nullptr, search);
        SelectionViewSearchRow second(nullptr, search);
        SelectionViewSearchRow other(nullptr, m_fixture->addSearch(QStringLiteral("A"), 1));
        SelectionViewGroupRow title(nullptr);
        SelectionViewGroupRow otherTitle(nullptr);
        QVERIFY(first.isEqual(&second));
        QVERIFY(second.isEqual(&first));
        QVERIFY(!first.isEqual(&other));
        QVERIFY(!first.isEqual(nullptr));
        QVERIFY(title.isEqual(&title));
        QVERIFY(!title.isEqual(&otherTitle));
        QVERIFY(!title.isEqual(&first));
        for (SelectionViewRow* row : std::initializer_list<SelectionViewRow*>{&first, &second, &other})
            row->dispose();
    }

    // A drag carries the row's table index under its kind's own type only; a title row is not dragged.
    void aDragCarriesTheRowIndexUnderItsKind()
    {
        SelectionViewSearchRow searchRow(nullptr, m_fixture->addSearch(QStringLiteral("A"), 0));
        QMimeData data;
        QVERIFY(searchRow.shouldStartDragRowAtIndex(5, data));
        QCOMPARE(SelectionViewItemRow::draggedRowIndex(data, SelectionViewSearchRow::pasteBoardTypeName), std::optional<int>(5));
        QCOMPARE(SelectionViewItemRow::draggedRowIndex(data, SelectionViewBookmarkRow::pasteBoardTypeName), std::nullopt);
        QCOMPARE(data.formats().size(), 1);

        QMimeData titleData;
        QVERIFY(!SelectionViewGroupRow(nullptr).shouldStartDragRowAtIndex(1, titleData));
        QVERIFY(titleData.formats().isEmpty());

        QMimeData garbled;
        garbled.setData(SelectionViewItemRow::mimeTypeForPasteBoardType(SelectionViewSearchRow::pasteBoardTypeName), "five");
        QCOMPARE(SelectionViewItemRow::draggedRowIndex(garbled, SelectionViewSearchRow::pasteBoardTypeName), std::nullopt);
        searchRow.dispose();
    }

    void rowsStandForTheirPages()
    {
        Diagram* diagram = m_fixture->addDiagram(QStringLiteral("D"), 0);
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("S"), 0);
        Bookmark* bookmark = m_fixture->addBookmark(day(2023, 5, 1), QStringLiteral("B"), 0);
        SelectionViewDiagramRow diagramRow(nullptr, diagram);
        SelectionViewSearchRow searchRow(nullptr, search);
        SelectionViewBookmarkRow bookmarkRow(nullptr, bookmark);
        SelectionViewGroupRow title(nullptr);

        QCOMPARE(diagramRow.viewDescriptor()->viewControllerClassName(), QStringLiteral("DiagramViewController"));
        QCOMPARE(diagramRow.viewDescriptor()->object(), static_cast<store::ManagedObject*>(diagram));
        QCOMPARE(searchRow.viewDescriptor()->viewControllerClassName(), QStringLiteral("SearchViewController"));
        QCOMPARE(searchRow.viewDescriptor()->object(), static_cast<store::ManagedObject*>(search));
        QCOMPARE(bookmarkRow.viewDescriptor()->viewControllerClassName(), QStringLiteral("DayViewController"));
        QCOMPARE(bookmarkRow.viewDescriptor()->object(), static_cast<store::ManagedObject*>(m_fixture->diary()));
        QCOMPARE(bookmarkRow.viewDescriptor()->stateValue(QStringLiteral("Date")).toDateTime(), day(2023, 5, 1));
        QVERIFY(!title.viewDescriptor());
        QCOMPARE(diagramRow.height(), 16.0f);
        QCOMPARE(title.height(), 20.0f);

        // A new date of the bookmark is the date of its page at once.
        bookmark->setDate(day(2023, 6, 2));
        QCOMPARE(bookmarkRow.viewDescriptor()->stateValue(QStringLiteral("Date")).toDateTime(), day(2023, 6, 2));
        // After dispose the row no longer follows the bookmark.
        bookmarkRow.dispose();
        bookmark->setDate(day(2023, 7, 3));
        QCOMPARE(bookmarkRow.viewDescriptor()->stateValue(QStringLiteral("Date")).toDateTime(), day(2023, 6, 2));
        diagramRow.dispose();
        searchRow.dispose();
    }
};

LORVENDALE_TEST_MAIN(SidebarRowsTest)
#include "tst_sidebarrows.moc"
