#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

#include "platform/appkit/PrintOperation.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace appkit;

namespace {

// Pages that each show their number's worth of the view, one page height apart, and note
// what the operation asked and where the painter put them on the sheet.
class PagedView : public PrintableView {
public:
    explicit PagedView(int pages) : m_pages(pages) {}

    PageRange knowsPageRange(const PrintInfo&) override { return {1, m_pages}; }
    QRectF rectForPage(int page, const PrintInfo& info) override
    {
        const QSizeF size(info.paperSize.width() - info.margins.left() - info.margins.right(),
                          info.paperSize.height() - info.margins.top() - info.margins.bottom());
        const QSizeF scaled = size / info.scalingFactor;
        asked.append(page);
        return QRectF(QPointF(0, (page - 1) * scaled.height()), scaled);
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        painter.fillRect(rect, Qt::black);
        onSheet.append(painter.worldTransform().mapRect(rect));
    }

    QList<int> asked;
    QList<QRectF> onSheet;

private:
    int m_pages;
};

int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    std::unique_ptr<QPrinter> pdfPrinter(const QString& name)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        testsupport::printToPdf(*printer, m_folder.filePath(name), QPageSize::A4, QMarginsF(36, 72, 18, 54));
        return printer;
    }

private Q_SLOTS:
    void eachPageFillsThePrintableAreaAtTheScaling_data()
    {
        QTest::addColumn<double>("scaling");
        QTest::newRow("natural size") << 1.0;
        QTest::newRow("half size") << 0.5;
        QTest::newRow("double size") << 2.0;
    }

    void eachPageFillsThePrintableAreaAtTheScaling()
    {
        QFETCH(double, scaling);
        std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("scaled.pdf"));
        PagedView view(2);
        QVERIFY(PrintOperation::printOnPrinter(view, *printer, PrintInfo::fromPrinter(*printer, scaling)));

        QCOMPARE(view.asked, QList<int>({1, 2}));
        const QRectF printable(QPointF(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
        for (const QRectF& placed : view.onSheet) {
            QVERIFY2(std::abs(placed.left() - printable.left()) < 1 && std::abs(placed.top() - printable.top()) < 1, qPrintable(QDebug::toString(placed)));
            QVERIFY2(std::abs(placed.width() - printable.width()) < 2 && std::abs(placed.height() - printable.height()) < 2,
                     qPrintable(QDebug::toString(placed) + QDebug::toString(printable)));
        }
        QCOMPARE(pdfPageCount(printer->outputFileName()), 2);
    }

    void thePrintInfoIsThePrintersPaperAndMargins()
    {
        std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("info.pdf"));
        const PrintInfo info = PrintInfo::fromPrinter(*printer, 0.8);
        QCOMPARE(info.paperSize.toSize(), QSize(595, 842));
        QCOMPARE(info.margins, QMarginsF(36, 72, 18, 54));
        QCOMPARE(info.scalingFactor, 0.8);
    }

    void onlyThePagesChosenOnThePrinterPrint()
    {
        std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("range.pdf"));
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 7);
        PagedView view(4);
        QVERIFY(PrintOperation::printOnPrinter(view, *printer, PrintInfo::fromPrinter(*printer)));
        QCOMPARE(view.asked, QList<int>({2, 3, 4}));
        QCOMPARE(pdfPageCount(printer->outputFileName()), 3);
    }

    void theDialogPrintsOnlyWhenAccepted_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void theDialogPrintsOnlyWhenAccepted()
    {
        QFETCH(bool, accepted);
        QWidget window;
        window.show();
        PagedView view(2);
        QList<bool> outcomes;
        PrintOperation::runWithDialog(view, &window, [&outcomes](bool printed) { outcomes.append(printed); });
        QPrintDialog* dialog = window.findChild<QPrintDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(outcomes.isEmpty());
        const QString output = m_folder.filePath(accepted ? QStringLiteral("accepted.pdf") : QStringLiteral("cancelled.pdf"));
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(output);
        QPointer<QPrintDialog> gone(dialog);
        // Closed as the dialog closes, without reading its form back into the printer.
        dialog->done(accepted ? QDialog::Accepted : QDialog::Rejected);
        QCOMPARE(outcomes, QList<bool>{accepted});
        QCOMPARE(view.asked.size(), accepted ? 2 : 0);
        QCOMPARE(QFile::exists(output), accepted);
        QTRY_VERIFY(gone.isNull());
    }

    void aDialogGoneWithItsWindowPrintsNothingAndSaysSo()
    {
        auto window = std::make_unique<QWidget>();
        window->show();
        PagedView view(2);
        QList<bool> outcomes;
        PrintOperation::runWithDialog(view, window.get(), [&outcomes](bool printed) { outcomes.append(printed); });
        QPrintDialog* dialog = window->findChild<QPrintDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // The window closes for good while the dialog is still open.
        window.reset();
        QCOMPARE(outcomes, QList<bool>{false});
        QVERIFY(view.asked.isEmpty());
    }

    void aPrinterThatCannotBeDrawnOnFails()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder.filePath(QStringLiteral("missing-folder/out.pdf")));
        PagedView view(1);
        QVERIFY(!PrintOperation::printOnPrinter(view, printer, PrintInfo::fromPrinter(printer)));
        QVERIFY(view.onSheet.isEmpty());
    }
};

LORVENDALE_TEST_MAIN(PrintingTest)
#include "tst_printing.moc"
