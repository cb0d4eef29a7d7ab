#include "support/TestEnvironment.h"

#include "MacOS/daypage/page/PageTitleDrawing.h"
#include "MacOS/daypage/page/PageView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QTest>

namespace {

PageGeometry::ShadowSizes shadows()
{
    PageGeometry::ShadowSizes sizes;
    sizes.rightWidth = 10;
    sizes.leftWidth = 12;
    sizes.topHeight = 8;
    sizes.bottomHeight = 14;
    sizes.bottomLeft = QSizeF(20, 22);
    sizes.bottomRight = QSizeF(24, 26);
    sizes.topLeft = QSizeF(16, 18);
    sizes.topRight = QSizeF(28, 30);
    return sizes;
}

} // namespace

// The sheet of paper of a day page and its date title.
class PageViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSheetIsCentredBetweenItsLimits_data()
    {
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<double>("sheetX");
        QTest::addColumn<double>("sheetWidth");
        QTest::newRow("narrow view: the smallest sheet reaches beyond both edges") << 200.0 << -50.0 << 300.0;
        QTest::newRow("wide view: the largest sheet with margins of 75") << 1000.0 << 75.0 << 850.0;
        QTest::newRow("in between: 40 on each side") << 600.0 << 40.0 << 520.0;
    }

    void theSheetIsCentredBetweenItsLimits()
    {
        QFETCH(double, viewWidth);
        QFETCH(double, sheetX);
        QFETCH(double, sheetWidth);
        const PageGeometry page = PageGeometry::forBounds(QRectF(0, 0, viewWidth, 500), 200.0, 50.0, shadows());
        QCOMPARE(page.pageFrame.x(), sheetX);
        QCOMPARE(page.pageFrame.width(), sheetWidth);
        QCOMPARE(page.pageFrame.y(), 40.0);
        QCOMPARE(page.pageBounds.width(), sheetWidth - 50);
        QCOMPARE(page.titleRect, QRectF(sheetX + 25, 65, sheetWidth - 50, 50));
        QCOMPARE(page.contentFrame, QRectF(sheetX + 25, 115, sheetWidth - 50, 200));
    }

    void theWritingAreaHasAFloor_data()
    {
        QTest::addColumn<std::optional<double>>("content");
        QTest::addColumn<double>("writingHeight");
        QTest::addColumn<double>("contentHeight");
        QTest::newRow("no content counts as 100") << std::optional<double>() << 150.0 << 100.0;
        QTest::newRow("an empty content still gets 100 with the title") << std::optional<double>(0.0) << 100.0 << 0.0;
        QTest::newRow("fractions are cut") << std::optional<double>(30.7) << 100.0 << 30.0;
        QTest::newRow("tall content") << std::optional<double>(400.9) << 450.0 << 400.0;
    }

    void theWritingAreaHasAFloor()
    {
        QFETCH(std::optional<double>, content);
        QFETCH(double, writingHeight);
        QFETCH(double, contentHeight);
        const PageGeometry page = PageGeometry::forBounds(QRectF(0, 0, 800, 300), content, 50.0, shadows());
        QCOMPARE(page.pageBounds.height(), writingHeight);
        QCOMPARE(page.contentFrame.height(), contentHeight);
        QCOMPARE(page.pageFrame.height(), writingHeight + 50);
        QCOMPARE(page.height, writingHeight + 50 + 80);
    }

    void theShadowsHugTheSheet()
    {
        const PageGeometry page = PageGeometry::forBounds(QRectF(0, 0, 600, 300), 100.0, 50.0, shadows());
        const QRectF sheet = page.pageFrame; // (40, 40, 520, 200)
        QCOMPARE(page.rightShadow, QRectF(sheet.right(), 40 + 15, 10, 200 - 15 - 13));
        QCOMPARE(page.leftShadow, QRectF(40 - 12, 40 + 9, 12, 200 - 9 - 11));
        QCOMPARE(page.topShadow, QRectF(40 + 8, 40 - 8, 520 - 8 - 14, 8));
        QCOMPARE(page.bottomShadow, QRectF(40 + 10, sheet.bottom(), 520 - 10 - 12, 14));
        QCOMPARE(page.bottomRightShadow, QRectF(sheet.right() - 12, sheet.bottom() - 13, 24, 26));
        QCOMPARE(page.topLeftShadow, QRectF(40 - 8, 40 - 9, 16, 18));
    }

    void theViewFillsItsSuperviewAndFollowsItsContent()
    {
        QWidget clip;
        clip.resize(700, 900);
        auto* page = new PageView(&clip);
        auto* content = new QWidget;
        content->resize(10, 120);
        page->setContentView(content);
        page->setFrame(QRect(0, 0, 700, 10));
        // A short page still reaches the bottom of what shows.
        QCOMPARE(page->height(), 900);
        QCOMPARE(content->geometry(), QRect(65, 115, 570, 120));

        appkit::setFrameSize(content, QSize(570, 1000));
        QCOMPARE(page->height(), 1000 + 50 + 50 + 80);
        QCOMPARE(page->pageGeometry().pageFrame.height(), 1000 + 50 + 50);
        page->setDate(QDateTime(QDate(2020, 2, 29), QTime(0, 0), Qt::UTC));
        QCOMPARE(page->date().date(), QDate(2020, 2, 29));
    }

    void theTitleStandsInTheTopRightCorner()
    {
        const PageTitleDrawing::Offsets offsets = PageTitleDrawing::offsetsForFont(true);
        const PageTitleDrawing::Layout title
            = PageTitleDrawing::layout(QRectF(100, 50, 400, 50), QSizeF(60, 16), QSizeF(30, 16), QSizeF(36, 35), offsets);
        // Month and year share one right-aligned column at the wider one's left edge.
        QCOMPARE(title.month, QPointF(440, 55));
        QCOMPARE(title.year, QPointF(440, 55 + 16 - 7));
        QCOMPARE(title.day, QPointF(440 - 36 - 5, 50));

        const PageTitleDrawing::Offsets system = PageTitleDrawing::offsetsForFont(false);
        QCOMPARE(system.month, 1.0f);
        QCOMPARE(system.year, -4.0f);
        QCOMPARE(PageTitleDrawing::requiredHeight(), 50.0f);
        const QDateTime date(QDate(2021, 4, 6), QTime(0, 0), Qt::UTC);
        QCOMPARE(PageTitleDrawing::dayNumberForDate(date), QStringLiteral("6"));
        QCOMPARE(PageTitleDrawing::yearNumberForDate(date), QStringLiteral("2021"));
    }
};

LORVENDALE_TEST_MAIN(PageViewTest)
#include "tst_pageview.moc"
