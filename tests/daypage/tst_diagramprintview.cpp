#include "diagrams/StubDiagrams.h"
#include "model/DiaryFixture.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

#include "MacOS/daypage/printing/DiagramPrintView.h"

#include "Core/model/Diagram.h"
#include "platform/appkit/PrintOperation.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using diarytest::utc;
using namespace diagramtest;

namespace {

// Close enough to the colour, after antialiasing and the PDF's round trip.
bool near(const QColor& seen, const QColor& wanted)
{
    return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) + std::abs(seen.blue() - wanted.blue()) < 60;
}

// How many pixels of the rectangle are close to the colour.
int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixelColor(x, y), colour) ? 1 : 0;
    return count;
}

// The first row, counted from the top, in which the column shows the colour.
int firstRowOf(const QImage& image, int x, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        if (near(image.pixelColor(x, y), colour))
            return y;
    return -1;
}

void expectLogLine(const QString& message)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(message) + QStringLiteral("$")));
}

} // namespace

class DiagramPrintViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    QTemporaryDir m_folder;

    Diagram* newDiagram(qint64 type, const QString& title = {})
    {
        Diagram* diagram = Diagram::insert(&m_fixture->context());
        diagram->setDiary(m_fixture->diary());
        diagram->setType(type);
        diagram->setData(Diagram::Feeling);
        diagram->setTitle(title);
        diagram->setPeriodType(1);
        diagram->setPeriodStartDate(utc(2011, 1, 1));
        return diagram;
    }

    // The page as the view draws it at one pixel per point, on white paper.
    static QImage drawnPage(DiagramPrintView& view, const appkit::PrintInfo& info)
    {
        const QRectF rect = view.rectForPage(1, info);
        QImage page(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        view.drawRect(painter, rect);
        return page;
    }

    std::unique_ptr<QPrinter> pdfPrinter(const QString& name)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        testsupport::printToPdf(*printer, m_folder.filePath(name), QPageSize::A4, QMarginsF(36, 36, 36, 36));
        return printer;
    }

    // Every page of the PDF as a picture of 72 pixels per inch.
    QList<QImage> pagesOf(const QString& pdf) { return testsupport::pdfPagePictures(pdf, m_folder.filePath(QFileInfo(pdf).baseName()), 72); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DiagramController::registerControllerMaker(Diagram::Bar, [] { return std::make_unique<StubDiagramController>(); });
        DiagramController::registerControllerMaker(Diagram::Pie, [] { return std::make_unique<PlainDiagramController>(); });
    }
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void thePageIsThePaperWithoutMarginsAtTheScaling_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<double>("scaling");
        QTest::addColumn<QSizeF>("page");

        QTest::newRow("A4, no margins") << QSizeF(595, 842) << QMarginsF() << 1.0 << QSizeF(595, 842);
        QTest::newRow("A4, uneven margins") << QSizeF(595, 842) << QMarginsF(10, 20, 30, 40) << 1.0 << QSizeF(555, 782);
        QTest::newRow("letter at half size") << QSizeF(612, 792) << QMarginsF(18, 18, 18, 18) << 0.5 << QSizeF(1152, 1512);
        QTest::newRow("letter at double size") << QSizeF(612, 792) << QMarginsF(18, 18, 18, 18) << 2.0 << QSizeF(288, 378);
        QTest::newRow("landscape A5") << QSizeF(595, 420) << QMarginsF(72, 36, 72, 36) << 1.0 << QSizeF(451, 348);
    }

    void thePageIsThePaperWithoutMarginsAtTheScaling()
    {
        QFETCH(QSizeF, paper);
        QFETCH(QMarginsF, margins);
        QFETCH(double, scaling);
        QFETCH(QSizeF, page);

        const appkit::PrintInfo info{paper, margins, scaling};
        QCOMPARE(DiagramPrintView::calculatePrintSize(info), page);
        DiagramPrintView view(newDiagram(Diagram::Bar));
        QCOMPARE(view.frame(), QRectF(0, 0, 100, 100));
        // One page, however large the diagram's page is.
        QCOMPARE(view.knowsPageRange(info).first, 1);
        QCOMPARE(view.knowsPageRange(info).last, 1);
        QCOMPARE(view.rectForPage(1, info), QRectF(QPointF(0, 0), page));
        QCOMPARE(view.frame().size(), page);
        view.dispose();
    }

    void theDiagramFillsThePageBelowTitleAndPeriod()
    {
        DiagramPrintView view(newDiagram(Diagram::Bar, QStringLiteral("Moods")));
        QVERIFY(view.layer());
        const QImage page = drawnPage(view, appkit::PrintInfo{QSizeF(400, 600), QMarginsF(), 1.0});
        page.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/diagram-page.png"));

        // Built for printing: the upper band shows the printed colour, not the screen's.
        const int upperTop = firstRowOf(page, 200, TwoBandLayer::upperPrinted);
        const int lowerTop = firstRowOf(page, 200, TwoBandLayer::lower);
        QVERIFY2(upperTop > 0, "the diagram was not built for printing");
        QVERIFY(lowerTop > upperTop);
        // The diagram reaches from the bottom edge up to 30 points below the period line, over
        // the page's whole width, its two bands each half of it.
        QVERIFY(std::abs((lowerTop - upperTop) - (600 - upperTop) / 2) <= 1);
        QVERIFY(near(page.pixelColor(0, 599), TwoBandLayer::lower) && near(page.pixelColor(399, 599), TwoBandLayer::lower));
        QVERIFY(near(page.pixelColor(0, upperTop + 1), TwoBandLayer::upperPrinted));
        QVERIFY(pixelsNear(page, QRect(0, upperTop - 30, 400, 28), Qt::white) == 400 * 28);

        // Title at the top and period line below it, each centred, the period in grey.
        const QRect titleBand(0, 0, 400, 36);
        QVERIFY(pixelsNear(page, titleBand, Qt::black) > 20);
        QVERIFY(pixelsNear(page, titleBand.adjusted(0, 0, -300, 0), Qt::black) == 0);
        QVERIFY(pixelsNear(page, titleBand.adjusted(300, 0, 0, 0), Qt::black) == 0);
        const QRect periodBand(0, 40, 400, upperTop - 70);
        QVERIFY(pixelsNear(page, periodBand, QColor(85, 85, 85)) > 5);
        view.dispose();
    }

    void aDiagramPrintsOnOnePageOfPdf()
    {
        DiagramPrintView view(newDiagram(Diagram::Bar));
        std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("diagram.pdf"));
        QVERIFY(appkit::PrintOperation::printOnPrinter(view, *printer, appkit::PrintInfo::fromPrinter(*printer)));
        view.dispose();

        // Title and period stay text on paper; only the diagram is a picture.
        QFile pdf(printer->outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().contains("/FontFile"));
        const QList<QImage> pages = pagesOf(printer->outputFileName());
        QCOMPARE(pages.size(), 1);
        const QImage& page = pages.first();
        page.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/diagram-printed.png"));
        QCOMPARE(page.size(), QSize(595, 842));
        // The diagram fills the printable area's width and ends at the bottom margin.
        QVERIFY(near(page.pixelColor(40, 800), TwoBandLayer::lower));
        QVERIFY(near(page.pixelColor(554, 800), TwoBandLayer::lower));
        QVERIFY(near(page.pixelColor(297, 810), Qt::white));
        QVERIFY(near(page.pixelColor(30, 800), Qt::white));
        QVERIFY(pixelsNear(page, QRect(36, 200, 523, 400), TwoBandLayer::upperPrinted) > 1000);
        // The generated title ("Feeling" and "Bar") stands above it, inside the top margin's edge.
        QVERIFY(pixelsNear(page, QRect(36, 36, 523, 36), Qt::black) > 20);
        QCOMPARE(pixelsNear(page, QRect(0, 0, 595, 34), Qt::black), 0);
    }

    void withoutALayerDrawnControllerThePageStaysEmpty_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("periodType");
        QTest::addColumn<QString>("logged");
        QTest::newRow("controller without layers") << qint64(Diagram::Pie) << qint64(1) << QString();
        QTest::newRow("no diagram type") << qint64(9) << qint64(1) << QStringLiteral("diagram type 'unknown diagram type' not implemented");
        QTest::newRow("period that cannot be drawn") << qint64(Diagram::Bar) << qint64(2) << QStringLiteral("invalid period type");
    }

    void withoutALayerDrawnControllerThePageStaysEmpty()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, periodType);
        QFETCH(QString, logged);

        Diagram* diagram = newDiagram(type);
        diagram->setPeriodType(periodType);
        if (!logged.isEmpty())
            expectLogLine(logged);
        expectLogLine(QStringLiteral("unknown diagram controller type"));
        DiagramPrintView view(diagram);
        QVERIFY(!view.layer());

        const QImage page = drawnPage(view, appkit::PrintInfo{QSizeF(300, 400), QMarginsF(), 1.0});
        QCOMPARE(pixelsNear(page, page.rect(), Qt::white), 300 * 400);
        std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("empty.pdf"));
        QVERIFY(appkit::PrintOperation::printOnPrinter(view, *printer, appkit::PrintInfo::fromPrinter(*printer)));
        QCOMPARE(pagesOf(printer->outputFileName()).size(), 1);
        view.dispose();
    }

    void disposingEndsTheControllerAndItsLayer()
    {
        DiagramPrintView view(newDiagram(Diagram::Bar));
        QPointer<DiagramController> controller = view.diagramController();
        QPointer<DiagramLayer> layer = view.layer();
        QVERIFY(controller && layer);
        view.dispose();
        QVERIFY(!view.diagramController());
        QVERIFY(controller.isNull());
        QTRY_VERIFY(layer.isNull());
        // Nothing left to draw.
        const QImage page = drawnPage(view, appkit::PrintInfo{QSizeF(100, 100), QMarginsF(), 1.0});
        QCOMPARE(pixelsNear(page, page.rect(), Qt::white), 100 * 100);
    }
};

LORVENDALE_TEST_MAIN(DiagramPrintViewTest)
#include "tst_diagramprintview.moc"
