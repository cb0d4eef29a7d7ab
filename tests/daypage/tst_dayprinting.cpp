#include "DayPageFixture.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/TextElement.h"
#include "Core/model/WeatherElement.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/page/PageTitleDrawing.h"
#include "MacOS/daypage/page/Printable.h"
#include "MacOS/daypage/printing/DayPagination.h"
#include "MacOS/daypage/printing/MultiPagePrintView.h"
#include "MacOS/daypage/printing/PrintingController.h"
#include "MacOS/daypage/weather/WeatherElementViewController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using daypagetest::DayPageFixture;
using daypagetest::day;

namespace {

// A text entry of a set height, striped so that every printed part of it shows.
int textViewHeight = 2000;

class StripedView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); y += 100) {
            painter.fillRect(QRect(0, y, width(), 50), QColor(200, 215, 235));
            painter.drawText(QPoint(10, y + 35), QStringLiteral("line %1").arg(y / 100));
        }
    }
};

class TallTextViewController : public ElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE TallTextViewController() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("TallTextView"));
    }
    void highlight(const SearchHighlight::List&) override {}

protected:
    QWidget* loadView() override
    {
        auto* view = new StripedView;
        view->resize(300, textViewHeight);
        return view;
    }
};

// A content of the main window that cannot print.
class PlainContent : public appkit::ViewController {
    Q_OBJECT
};

// Each page of the PDF as a PNG beside the suite, for a look; the pictures, in page order.
QList<QImage> pagePictures(const QString& pdf, const QString& name)
{
    return testsupport::pdfPagePictures(pdf, QStringLiteral(LORVENDALE_TEST_OUTPUT "/") + name, 50);
}

bool isBlank(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y).lightness() < 240)
                return false;
        }
    }
    return true;
}

void setUpPaper(QPrinter& printer, QPageSize::PageSizeId paper, const QString& file)
{
    testsupport::printToPdf(printer, file, paper, QMarginsF(20, 20, 20, 20));
}

} // namespace

// Printing a day: how the boxes fall onto pages, a printed day as a PDF file with its pages
// looked at as pictures, the print command of the main window and the day page's printing.
class DayPrintingTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;
    QTemporaryDir m_folder;
    int m_beeps = 0;

    // A day with a tall text entry, a feeling and a recorded weather.
    Day* fullDay(const QDateTime& date)
    {
        Day* printed = m_fixture->diary()->dayWithDate(date);
        printed->textElement();
        printed->feelingElement();
        WeatherElement* weather = printed->weatherElement();
        weather->setType(qint64(14));
        weather->setMinTemp(qint64(4));
        weather->setMaxTemp(qint64(11));
        m_fixture->context().processPendingChanges();
        return printed;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("TextElementViewController"), &TallTextViewController::staticMetaObject);
        registry.registerClass(QStringLiteral("FeelingElementViewController"), &daypagetest::RecordingElementViewController::staticMetaObject);
        registry.registerClass<WeatherElementViewController>();
        registry.registerClass<DayViewController>();
        daypagetest::setLayout({QStringLiteral("Text"), QStringLiteral("Feeling"), QStringLiteral("Weather")});
        appkit::setBeepHandler([this] { ++m_beeps; });
    }
    void cleanupTestCase()
    {
        appkit::setBeepHandler({});
        appkit::PrintOperation::setDialogStandIn({});
    }
    void init()
    {
        textViewHeight = 2000;
        m_beeps = 0;
        m_fixture = std::make_unique<DayPageFixture>();
    }
    void cleanup()
    {
        appkit::PrintOperation::setDialogStandIn({});
        m_fixture.reset();
    }

    void pagination_data()
    {
        QTest::addColumn<QList<float>>("heights");
        QTest::addColumn<QList<float>>("tops");
        QTest::addColumn<QList<float>>("pageTops");
        QTest::addColumn<float>("total");
        // Pages of 1000; the title takes 50 and 30 below it, each box 30 after it.
        QTest::newRow("no boxes: the title alone") << QList<float>{} << QList<float>{} << QList<float>{0} << 1000.0f;
        QTest::newRow("boxes that fit, spaced") << QList<float>{300, 200} << QList<float>{80, 410} << QList<float>{0} << 1000.0f;
        QTest::newRow("fits a page, 70 % or less left: moves")
            << QList<float>{300, 600} << QList<float>{80, 1000} << QList<float>{0, 1000} << 2000.0f;
        QTest::newRow("fits a page, more than 70 % left: cut") << QList<float>{950} << QList<float>{80} << QList<float>{0, 1000} << 2000.0f;
        QTest::newRow("taller than a page: always cut")
            << QList<float>{100, 1500} << QList<float>{80, 210} << QList<float>{0, 1000} << 2000.0f;
        QTest::newRow("taller than a page from low on a page: a break every page")
            << QList<float>{400, 1500} << QList<float>{80, 510} << QList<float>{0, 1000, 2000} << 3000.0f;
        QTest::newRow("more than two pages tall, then a box after it")
            << QList<float>{3200, 100} << QList<float>{80, 3310} << QList<float>{0, 1000, 2000, 3000} << 4000.0f;
        QTest::newRow("no spacing when less than it is left")
            << QList<float>{890, 10} << QList<float>{80, 970} << QList<float>{0} << 1000.0f;
        QTest::newRow("a box filling a page exactly, then one more")
            << QList<float>{300, 1000, 50} << QList<float>{80, 1000, 2000} << QList<float>{0, 1000, 2000} << 3000.0f;
    }
    void pagination()
    {
        QFETCH(QList<float>, heights);
        QFETCH(QList<float>, tops);
        QFETCH(QList<float>, pageTops);
        QFETCH(float, total);
        const DayPagination::Pages pages = DayPagination::paginate(1000.0f, heights);
        QCOMPARE(pages.elementTops, tops);
        QCOMPARE(pages.pageTops, pageTops);
        QCOMPARE(pages.totalHeight, total);
        QList<float> bottoms = pageTops.mid(1);
        bottoms.append(total);
        QCOMPARE(pages.pageBottoms, bottoms);
    }

    void aPrintedDayAsPdf_data()
    {
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::addColumn<double>("scaling");
        QTest::addColumn<int>("pages");
        QTest::newRow("A4, text over two pages") << 2000 << QPageSize::A4 << 1.0 << 2;
        QTest::newRow("A4, text over three pages") << 4000 << QPageSize::A4 << 1.0 << 3;
        QTest::newRow("A5: the feeling moves on") << 2000 << QPageSize::A5 << 1.0 << 3;
        QTest::newRow("A4 enlarged twice") << 2000 << QPageSize::A4 << 2.0 << 3;
    }
    void aPrintedDayAsPdf()
    {
        QFETCH(int, textHeight);
        QFETCH(QPageSize::PageSizeId, paper);
        QFETCH(double, scaling);
        QFETCH(int, pages);
        textViewHeight = textHeight;
        Day* printed = fullDay(day(2023, 3, 9));
        const QString name = QStringLiteral("printed-day-%1").arg(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("-"));
        const QString file = m_folder.filePath(name + QStringLiteral(".pdf"));

        MultiPagePrintView view;
        view.initWithDay(printed);
        QCOMPARE(view.controllers().size(), 3);
        // Every box prints its kind's view without the title bar's controls.
        for (ElementContainerViewController* box : view.controllers())
            QVERIFY(box->isPrinting());
        QPrinter printer(QPrinter::HighResolution);
        setUpPaper(printer, paper, file);
        const appkit::PrintInfo info = appkit::PrintInfo::fromPrinter(printer, scaling);
        QVERIFY(appkit::PrintOperation::printOnPrinter(view, printer, info));
        QCOMPARE(view.pageBeginYPos().size(), pages);
        QCOMPARE(testsupport::pdfPageCount(file), pages);
        // Laid out at twice the printed size.
        QCOMPARE(view.width(), qRound(MultiPagePrintView::printableSize(info).width() * 2));

        const QList<QImage> pictures = pagePictures(file, name);
        QCOMPARE(pictures.size(), pages);
        for (const QImage& picture : pictures)
            QVERIFY(!isBlank(picture));
        DisposeCenter::sharedCenter().dispose(&view);
    }

    // A printed day is drawn onto the paper, not photographed: its words are text the PDF tools
    // read back, no picture of a page is in it, the words stay inside the margins given, and
    // the date corner's month and year do not overlap, also where the month's letters reach
    // below the line.
    void aPrintedDayKeepsItsText_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("December") << day(2019, 12, 24);
        QTest::newRow("July, with a descender") << day(2019, 7, 24);
    }
    void aPrintedDayKeepsItsText()
    {
        QFETCH(QDateTime, date);
        Day* printed = fullDay(date);
        MultiPagePrintView view;
        view.initWithDay(printed);
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_folder.filePath(QStringLiteral("text.pdf"));
        const QMarginsF margins(57, 57, 57, 57);
        testsupport::printToPdf(printer, file, QPageSize::A4, margins);
        QVERIFY(appkit::PrintOperation::printOnPrinter(view, printer, appkit::PrintInfo::fromPrinter(printer)));
        // The file and its pages beside the suite, for a look.
        const QString name = QStringLiteral("printed-day-text-%1").arg(date.date().month());
        pagePictures(file, name);
        QFile::remove(QStringLiteral(LORVENDALE_TEST_OUTPUT "/") + name + QStringLiteral(".pdf"));
        QFile::copy(file, QStringLiteral(LORVENDALE_TEST_OUTPUT "/") + name + QStringLiteral(".pdf"));

        const QString text = testsupport::pdfText(file);
        const QString month = PageTitleDrawing::monthNameForDate(date);
        const QString year = PageTitleDrawing::yearNumberForDate(date);
        for (const QString& expected : {QStringLiteral("line 0"), QStringLiteral("line 19"), month, year, PageTitleDrawing::dayNameForDate(date)})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));

        const QList<testsupport::PdfWord> words = testsupport::pdfWords(file);
        QVERIFY(!words.isEmpty());
        const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Point);
        const QRectF printable = QRectF(QPointF(0, 0), paper).marginsRemoved(margins).adjusted(-1, -1, 1, 1);
        std::optional<QRectF> monthBox;
        std::optional<QRectF> yearBox;
        for (const testsupport::PdfWord& word : words) {
            // A box cut at a page's end leaves words reaching past the margins between pages.
            QVERIFY2(word.box.left() >= printable.left() && word.box.right() <= printable.right() && (word.page > 1 || word.box.top() >= printable.top()),
                     qPrintable(QStringLiteral("%1 on page %2 at %3,%4").arg(word.text).arg(word.page).arg(word.box.left()).arg(word.box.top())));
            if (word.page == 1 && word.text == month)
                monthBox = word.box;
            if (word.page == 1 && word.text == year)
                yearBox = word.box;
        }
        QVERIFY(monthBox && yearBox);
        // One column in the top right corner, the year below the month.
        QVERIFY(monthBox->right() > printable.right() - 60);
        QVERIFY(qAbs(monthBox->left() - yearBox->left()) < 0.5);
        QVERIFY(yearBox->top() > monthBox->top());

        // Between the month's strokes and the year's figures lies at least one clear row of the
        // printed corner.
        constexpr int dotsPerInch = 300;
        const QList<QImage> pages = testsupport::pdfPagePictures(file, m_folder.filePath(QStringLiteral("corner")), dotsPerInch);
        QVERIFY(!pages.isEmpty());
        const qreal scale = dotsPerInch / 72.0;
        const QRect column = QRectF(std::min(monthBox->left(), yearBox->left()) * scale, monthBox->top() * scale,
                                    std::max(monthBox->width(), yearBox->width()) * scale, (yearBox->bottom() - monthBox->top()) * scale)
                                 .toAlignedRect();
        auto rowHasInk = [&](int y) {
            for (int x = column.left(); x <= column.right(); ++x) {
                if (pages.first().pixelColor(x, y).lightness() < 200)
                    return true;
            }
            return false;
        };
        int firstInk = column.top();
        while (firstInk < column.bottom() && !rowHasInk(firstInk))
            ++firstInk;
        int lastInk = column.bottom();
        while (lastInk > firstInk && !rowHasInk(lastInk))
            --lastInk;
        bool clearRow = false;
        for (int y = firstInk; y <= lastInk && !clearRow; ++y)
            clearRow = !rowHasInk(y);
        QVERIFY2(clearRow, "the month and the year touch");

        // Pictures at their own size only, never one of the page.
        for (const testsupport::PdfImage& image : testsupport::pdfImages(file))
            QVERIFY2(image.size.width() < 600 && image.size.height() < 600, qPrintable(QStringLiteral("%1x%2").arg(image.size.width()).arg(image.size.height())));
        DisposeCenter::sharedCenter().dispose(&view);
    }

    // A print begins named after its day, the name a print to a file is offered under, and with
    // room around the page; what the dialog sets up then holds.
    void aPrintIsNamedAfterItsDayWithRoomAround()
    {
        fullDay(day(2019, 12, 24));
        QString name;
        QMarginsF margins;
        appkit::PrintOperation::setDialogStandIn([&](QPrinter& printer) {
            name = printer.docName();
            margins = printer.pageLayout().margins(QPageLayout::Millimeter);
            return false;
        });
        std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2019, 12, 24));
        QVERIFY(page->print());
        QCOMPARE(name, QStringLiteral("2019-12-24"));
        for (const double side : {margins.left(), margins.top(), margins.right(), margins.bottom()})
            QVERIFY2(qAbs(side - appkit::PrintOperation::defaultMarginMillimetres) < 0.1, qPrintable(QString::number(side)));
        DisposeCenter::sharedCenter().disposeRef(&page);
    }

    void aDayWithoutElementsPrintsItsTitle()
    {
        Day* empty = m_fixture->diary()->dayWithDate(day(2023, 3, 10));
        MultiPagePrintView view;
        view.initWithDay(empty);
        QVERIFY(view.controllers().isEmpty());
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_folder.filePath(QStringLiteral("empty.pdf"));
        setUpPaper(printer, QPageSize::A4, file);
        QVERIFY(appkit::PrintOperation::printOnPrinter(view, printer, appkit::PrintInfo::fromPrinter(printer)));
        QCOMPARE(testsupport::pdfPageCount(file), 1);
        const QList<QImage> pictures = pagePictures(file, QStringLiteral("printed-empty-day"));
        QCOMPARE(pictures.size(), 1);
        // The date stands in the top right corner.
        const QImage& page = pictures.first();
        QVERIFY(!isBlank(page.copy(page.width() / 2, 0, page.width() / 2, page.height() / 8)));
        QVERIFY(isBlank(page.copy(0, page.height() / 4, page.width(), page.height() * 3 / 4)));
        DisposeCenter::sharedCenter().dispose(&view);
    }

    void theDayPagePrintsThroughThePanel()
    {
        const QString file = m_folder.filePath(QStringLiteral("from-page.pdf"));
        int panels = 0;
        appkit::PrintOperation::setDialogStandIn([&](QPrinter& printer) {
            ++panels;
            setUpPaper(printer, QPageSize::A4, file);
            return true;
        });
        fullDay(day(2023, 3, 11));
        std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2023, 3, 11));
        QVERIFY(page->isPrintable());
        QVERIFY(page->print());
        QCOMPARE(panels, 1);
        QCOMPARE(testsupport::pdfPageCount(file), 2);

        // A cancelled panel prints nothing and keeps the file as it was.
        QFile::remove(file);
        appkit::PrintOperation::setDialogStandIn([&](QPrinter&) { return false; });
        QVERIFY(page->print());
        QVERIFY(!QFile::exists(file));

        page->setCalendarDay(QDateTime());
        QVERIFY(!page->isPrintable());
        QVERIFY(!page->print());
        DisposeCenter::sharedCenter().disposeRef(&page);
        // The printouts went with their printing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* widget : QApplication::allWidgets())
            QVERIFY(!qobject_cast<MultiPagePrintView*>(widget));
    }

    void thePrintCommandFollowsTheContent()
    {
        PrintingController controller;
        QAction printItem;
        controller.setPrintItem(&printItem);
        QSignalSpy allowed(&controller, &PrintingController::isPrintingAllowedChanged);
        QVERIFY(!printItem.isEnabled());

        std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2023, 3, 12));
        controller.setCurrentController(page.get());
        QVERIFY(controller.isPrintingAllowed());
        QVERIFY(printItem.isEnabled());

        // The page shows no day, then a day again.
        page->setCalendarDay(QDateTime());
        QVERIFY(!printItem.isEnabled());
        controller.print();
        QCOMPARE(m_beeps, 1);
        page->setCalendarDay(day(2023, 3, 13));
        QVERIFY(printItem.isEnabled());

        PlainContent welcome;
        controller.setCurrentController(&welcome);
        QVERIFY(!controller.isPrintingAllowed());
        QVERIFY(!printItem.isEnabled());
        controller.print();
        QCOMPARE(m_beeps, 2);
        QCOMPARE(allowed.count(), 4);

        // A page left behind no longer moves the command.
        page->setCalendarDay(QDateTime());
        page->setCalendarDay(day(2023, 3, 14));
        QVERIFY(!printItem.isEnabled());

        controller.setCurrentController(page.get());
        QVERIFY(printItem.isEnabled());
        DisposeCenter::sharedCenter().dispose(&controller);
        QVERIFY(controller.currentController() == nullptr);
        page->setCalendarDay(QDateTime());
        QCOMPARE(allowed.count(), 5);
        DisposeCenter::sharedCenter().disposeRef(&page);
    }
};

LORVENDALE_TEST_MAIN(DayPrintingTest)
#include "tst_dayprinting.moc"
