#include "StubDiagrams.h"

#include "model/DiaryFixture.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

#include "MacOS/daypage/printing/DiagramPrintView.h"
#include "MacOS/diagrams/DiagramNotifications.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/layers/ShadowTextLayer.h"
#include "MacOS/diagrams/page/DiagramView.h"
#include "MacOS/diagrams/page/DiagramViewController.h"
#include "MacOS/diagrams/page/DiagramViewControllerTitleLabelLayer.h"
#include "MacOS/diagrams/page/DiagramViewLayer.h"

#include "Core/model/Day.h"
#include "Core/model/Diagram.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layers/LayerMouseHandler.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/layers/LayerImageDrawing.h"
#include "platform/appkit/layers/TextLayer.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using diarytest::utc;
using namespace diagramtest;

namespace {

void expectLogLine(const QString& message)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(message) + QStringLiteral("$")));
}

// Close enough to the colour, after antialiasing.
bool near(const QColor& seen, const QColor& wanted, int tolerance = 24)
{
    return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) + std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

// Pixels of the rectangle bright enough to be part of a light text.
int lightPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) > 150 ? 1 : 0;
    return count;
}

// The columns and rows, from the top, of the pixels that pass the test.
QRect areaWhere(const QImage& image, const std::function<bool(QRgb)>& test)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                area = area.united(QRect(x, y, 1, 1));
    return area;
}

// Where light pixels are; where anything was drawn at all.
QRect lightArea(const QImage& image)
{
    return areaWhere(image, [](QRgb pixel) { return qGray(pixel) > 150; });
}

QRect paintedArea(const QImage& image)
{
    return areaWhere(image, [](QRgb pixel) { return qAlpha(pixel) > 100; });
}

// A layer frame in the view's top-down coordinates.
QRectF onScreen(const QRectF& frame, double viewHeight)
{
    return QRectF(frame.x(), viewHeight - frame.bottom(), frame.width(), frame.height());
}

// A diagram root that takes the keys it is given.
class KeyTakingLayer : public DiagramLayer {
public:
    bool keyDown(QKeyEvent* event) override
    {
        keys.append(event->key());
        return true;
    }
    QList<int> keys;
};

class KeyTakingDiagramController : public LayerDiagramController {
protected:
    DiagramLayer* createLayer() override { return new KeyTakingLayer; }
};

// A controller whose diagram has nothing to show.
class NoDataDiagramController : public LayerDiagramController {
protected:
    DiagramLayer* createLayer() override { return new NotEnoughDataDiagramLayer; }
};

} // namespace

class DiagramPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    QTemporaryDir m_folder;

    Diagram* newDiagram(qint64 type, const QString& title = {}, qint64 periodType = Diagram::PeriodYear)
    {
        Diagram* diagram = Diagram::insert(&m_fixture->context());
        diagram->setDiary(m_fixture->diary());
        diagram->setType(type);
        diagram->setData(Diagram::Feeling);
        diagram->setTitle(title);
        diagram->setPeriodType(periodType);
        diagram->setPeriodStartDate(utc(2011, 1, 1));
        return diagram;
    }

    // A page of the diagram, its view at the size.
    static std::unique_ptr<DiagramViewController> pageOf(Diagram* diagram, const QSize& size = QSize(800, 600))
    {
        auto page = std::make_unique<DiagramViewController>();
        if (!page->initWithDiagram(diagram))
            return nullptr;
        page->view()->resize(size);
        return page;
    }

    static void dispose(std::unique_ptr<DiagramViewController>& page) { DisposeCenter::sharedCenter().disposeRef(&page); }

    static void changed(Diagram* diagram) { foundation::NotificationCenter::defaultCenter().post(DiagramChangedNotification, diagram); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DiagramController::registerControllerMaker(Diagram::Bar, [] { return std::make_unique<StubDiagramController>(); });
        DiagramController::registerControllerMaker(Diagram::Flow, [] { return std::make_unique<KeyTakingDiagramController>(); });
        DiagramController::registerControllerMaker(Diagram::Cloud, [] { return std::make_unique<NoDataDiagramController>(); });
        DiagramController::registerControllerMaker(Diagram::Pie, [] { return std::make_unique<StubDiagramController>(Build::Raise); });
        foundation::ClassRegistry::shared().registerClass<DiagramViewController>();
        foundation::ClassRegistry::shared().registerClass<DiagramPrintView>();
    }
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup()
    {
        appkit::PrintOperation::setDialogStandIn({});
        // Roots a page let go of, and print views, go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fixture.reset();
    }

    void thePageShowsTitleCaptionAndDiagramInTheirPlaces()
    {
        std::unique_ptr<DiagramViewController> page = pageOf(newDiagram(Diagram::Bar, QStringLiteral("Moods")));
        QVERIFY(page);
        QCOMPARE(page->titleLayer()->string(), QStringLiteral("Moods"));
        QCOMPARE(page->periodLayer()->string(), QStringLiteral("2011"));
        const QImage image = page->diagramView()->renderedImage();
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/diagram-page.png"));

        // In layer coordinates: the title 10 below the top, the caption 10 below the title,
        // the diagram its margins inside the rest.
        const double height = 600;
        QCOMPARE(page->titleLayer()->frame(), QRectF(10, 550, 780, 40));
        const QRectF caption = page->periodLayer()->frame();
        QCOMPARE(caption.top() + caption.height(), 540.0);
        QCOMPARE(caption.x(), 10.0);
        QCOMPARE(caption.width(), 780.0);
        auto* controller = qobject_cast<LayerDiagramController*>(page->diagramController());
        QVERIFY(controller);
        QCOMPARE(controller->layer()->frame(), QRectF(10, 10, 780, caption.y() - 10 - 10));

        // The background: lighter at the bottom, black 150 points below the top.
        QVERIFY(near(image.pixelColor(795, 597), QColor::fromRgbF(0.3f, 0.3f, 0.4f)));
        QVERIFY(near(image.pixelColor(795, 150), Qt::black, 6));
        // The diagram's lower half where its frame says.
        const QRectF diagram = onScreen(controller->layer()->frame(), height);
        QVERIFY(near(image.pixelColor(int(diagram.center().x()), int(diagram.bottom() - 5)), TwoBandLayer::lower));
        QVERIFY(near(image.pixelColor(int(diagram.center().x()), int(diagram.top() + 5)), Qt::white));
        // The title's letters are light, centred in their band; so is the caption.
        const QRect titleBand = onScreen(page->titleLayer()->frame(), height).toRect();
        const QRect titleLetters = lightArea(image.copy(titleBand));
        QVERIFY(titleLetters.width() > 40);
        QVERIFY(qAbs(titleLetters.center().x() - titleBand.width() / 2) <= 2);
        QVERIFY(lightPixels(image, onScreen(caption, height).toRect()) > 20);
        dispose(page);
    }

    void theTitleFollowsTheDiagram()
    {
        Diagram* diagram = newDiagram(Diagram::Bar, QStringLiteral("Moods"));
        std::unique_ptr<DiagramViewController> page = pageOf(diagram);
        QVERIFY(page->view());
        diagram->setTitle(QStringLiteral("Spirits"));
        QCOMPARE(page->titleLayer()->string(), QStringLiteral("Spirits"));
        QVERIFY(page->titleLayer()->needsDisplay());
        // Without a title of its own, the data's and the type's names.
        diagram->setTitle(QString());
        QCOMPARE(page->titleLayer()->string(), QStringLiteral("Feeling Bar"));
        dispose(page);
    }

    void anEditRebuildsTheDiagramBelowTheTitle()
    {
        Diagram* diagram = newDiagram(Diagram::Bar, QStringLiteral("Moods"));
        std::unique_ptr<DiagramViewController> page = pageOf(diagram);
        QPointer<DiagramController> first = page->diagramController();
        QVERIFY(first);
        QSignalSpy printable(page.get(), &DiagramViewController::isPrintableChanged);

        diagram->setPeriodType(Diagram::PeriodMonth);
        diagram->setPeriodStartDate(utc(2012, 2, 1));
        diagram->setTitle(QStringLiteral("February"));
        changed(diagram);
        QVERIFY(first.isNull());
        QVERIFY(page->diagramController());
        QCOMPARE(page->diagramController()->periodTo(), utc(2012, 2, 29));
        QCOMPARE(page->periodLayer()->string(), QStringLiteral("February 2012"));
        QCOMPARE(page->titleLayer()->string(), QStringLiteral("February"));
        QVERIFY(page->diagramView()->layer()->sublayerNamed(DiagramViewController::titleLayerName));
        QCOMPARE(printable.count(), 0);

        // Another diagram's edit leaves this page alone.
        QPointer<DiagramController> second = page->diagramController();
        changed(newDiagram(Diagram::Bar));
        QCOMPARE(page->diagramController(), second.data());
        dispose(page);
    }

    void aFailedRebuildKeepsWhatThePageShows()
    {
        Diagram* diagram = newDiagram(Diagram::Bar, QStringLiteral("Moods"));
        std::unique_ptr<DiagramViewController> page = pageOf(diagram);
        appkit::Layer* root = page->diagramView()->layer();
        QVERIFY(page->isPrintable());
        QSignalSpy printable(page.get(), &DiagramViewController::isPrintableChanged);

        diagram->setPeriodType(2);
        expectLogLine(QStringLiteral("unable to create diagram layer: invalid period type"));
        changed(diagram);
        QCOMPARE(page->diagramView()->layer(), root);
        QCOMPARE(page->periodLayer()->string(), QStringLiteral("2011"));
        QVERIFY(!page->isPrintable());
        QCOMPARE(printable.count(), 1);
        // The pointer's handler works again after the rebuild.
        QVERIFY(!page->diagramView()->handler()->disabled());
        dispose(page);
    }

    void aBuildThatRaisesKeepsTheCaptionUpdated()
    {
        // The pie's stub raises inside createLayer, which the controller logs: no diagram layer.
        expectLogLine(QStringLiteral("unable to create a diagram layer: no data for this diagram"));
        std::unique_ptr<DiagramViewController> page = pageOf(newDiagram(Diagram::Pie, QStringLiteral("Pie")));
        QCOMPARE(page->periodLayer()->string(), QStringLiteral("2011"));
        QVERIFY(page->diagramView()->layer()->sublayers().isEmpty());
        dispose(page);
    }

    void aWholeDiaryDiagramOfAnEmptyDiaryLeavesABlackPage()
    {
        expectLogLine(QStringLiteral("unable to create diagram layer: no first day found"));
        std::unique_ptr<DiagramViewController> page = pageOf(newDiagram(Diagram::Bar, QStringLiteral("All"), Diagram::PeriodWholeDiary), QSize(200, 150));
        QVERIFY(page->diagramView()->layer()->sublayers().isEmpty());
        const QImage image = page->diagramView()->renderedImage();
        QCOMPARE(image.size(), QSize(200, 150));
        QCOMPARE(lightArea(image), QRect());
        QVERIFY(near(image.pixelColor(100, 75), Qt::black, 0));
        QVERIFY(!page->isPrintable());
        QVERIFY(!page->print());
        dispose(page);
    }

    void aTimelineWithoutEventsShowsItsTitleAndANoticeAndDoesNotPrint()
    {
        Day* day = Day::insert(&m_fixture->context());
        day->setDate(utc(2013, 5, 6));
        day->setDiary(m_fixture->diary());
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        Diagram* timeline = newDiagram(Diagram::Timeline, {}, Diagram::PeriodWholeDiary);
        timeline->setData(Diagram::Events);
        std::unique_ptr<DiagramViewController> page = pageOf(timeline);
        QCOMPARE(page->titleLayer()->string(), Diagram::stringForData(Diagram::Events) + QStringLiteral(" Timeline"));
        QCOMPARE(page->periodLayer()->string(), QStringLiteral("May 6, 2013 - May 6, 2013"));
        auto* notice = qobject_cast<NotEnoughDataDiagramLayer*>(qobject_cast<LayerDiagramController*>(page->diagramController())->layer());
        QVERIFY(notice);
        QCOMPARE(notice->message(), QStringLiteral("There are no calendar events in this period."));
        const QImage image = page->diagramView()->renderedImage();
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/diagram-page-timeline-empty.png"));
        QVERIFY(lightPixels(image, QRect(0, 10, 800, 40)) > 100);
        // Timelines do not print.
        QVERIFY(!page->isPrintable());
        QVERIFY(!page->print());
        dispose(page);
    }

    void keysReachTheDiagramLayerWhereverThePointerIs_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::newRow("over the title") << QPointF(400, 30);
        QTest::newRow("over the diagram") << QPointF(400, 400);
        QTest::newRow("outside the view") << QPointF(-50, -50);
    }

    void keysReachTheDiagramLayerWhereverThePointerIs()
    {
        QFETCH(QPointF, pointer);
        std::unique_ptr<DiagramViewController> flow = pageOf(newDiagram(Diagram::Flow));
        flow->diagramView()->handler()->setPointerLocator([pointer] { return pointer; });
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(flow->diagramView(), &right);
        auto* layer = static_cast<KeyTakingLayer*>(qobject_cast<LayerDiagramController*>(flow->diagramController())->layer());
        QCOMPARE(layer->keys, QList<int>{Qt::Key_Right});
        dispose(flow);

        // A diagram layer that takes no keys: the page's root looks on and finds no taker.
        std::unique_ptr<DiagramViewController> bars = pageOf(newDiagram(Diagram::Bar));
        bars->diagramView()->handler()->setPointerLocator([pointer] { return pointer; });
        QVERIFY(!bars->diagramView()->layer()->keyDown(&right));
        dispose(bars);
    }

    void theNoticeOfMissingDataStaysCentredWithItsSignAbove_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(400, 300);
        QTest::newRow("large") << QSize(1200, 900);
        QTest::newRow("shorter than the notice") << QSize(300, 120);
    }

    void theNoticeOfMissingDataStaysCentredWithItsSignAbove()
    {
        QFETCH(QSize, size);
        std::unique_ptr<DiagramViewController> page = pageOf(newDiagram(Diagram::Cloud), QSize(640, 480));
        auto* notice = qobject_cast<NotEnoughDataDiagramLayer*>(qobject_cast<LayerDiagramController*>(page->diagramController())->layer());
        QVERIFY(notice);
        QVERIFY(!notice->message().isEmpty());
        page->diagramView()->resize(size);
        notice->rootLayer()->layoutIfNeeded();
        const QRectF bounds = notice->bounds();
        const QRectF message = notice->messageLayer()->frame();
        const QRectF sign = notice->iconLayer()->frame();
        QCOMPARE(message, QRectF(0, bounds.height() / 2 - 100, bounds.width(), 100));
        QVERIFY(!sign.isEmpty());
        QCOMPARE(sign.center().x(), message.center().x());
        QCOMPARE(sign.y(), message.bottom() + NotEnoughDataDiagramLayer::iconGap);
        dispose(page);
    }

    void theNoticePrintsInBlack()
    {
        NotEnoughDataDiagramLayer notice;
        QCOMPARE(notice.messageLayer()->foregroundColor(), QColor(Qt::white));
        notice.setPrinting(true);
        QCOMPARE(notice.messageLayer()->foregroundColor(), QColor(Qt::black));
    }

    void theTitleOutlineSitsOnTheOrigin_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("capitals") << QStringLiteral("MOODS");
        QTest::newRow("descenders") << QStringLiteral("gypsy days");
        QTest::newRow("one letter") << QStringLiteral("i");
    }

    void theTitleOutlineSitsOnTheOrigin()
    {
        QFETCH(QString, title);
        const QPainterPath outline = DiagramViewControllerTitleLabelLayer::bezierPathForString(title, DiagramViewControllerTitleLabelLayer::titleFont());
        const QRectF box = outline.boundingRect();
        // Rounded to whole points on the way, so within one point of the origin.
        QVERIFY2(qAbs(box.left()) <= 1 && qAbs(box.top()) <= 1, qPrintable(QStringLiteral("%1 %2").arg(box.left()).arg(box.top())));
        QVERIFY(box.height() > 15);

        // Drawn, the letters stand centred, their lowest point 6 above the layer's bottom edge.
        DiagramViewControllerTitleLabelLayer layer;
        layer.setString(title);
        const QImage image = appkit::imageSized(layer, QSize(400, 40));
        const QRect letters = paintedArea(image);
        QVERIFY(qAbs(letters.center().x() - 200) <= 2);
        QVERIFY2(qAbs((image.height() - 1 - letters.bottom()) - 6) <= 1, qPrintable(QString::number(letters.bottom())));
    }

    void shadowTextTakesTheSizeOfItsLines()
    {
        ShadowTextLayer label;
        QCOMPARE(label.preferredFrameSize(), QSizeF(0, 0));
        label.setString(QStringLiteral("12 Days"));
        const QSizeF one = label.preferredFrameSize();
        QCOMPARE(one.width(), std::ceil(QFontMetricsF(label.font()).horizontalAdvance(QStringLiteral("12 Days"))) + 1);
        label.setMaximumLineHeight(8);
        label.setString(QStringLiteral("12\nDays"));
        QCOMPARE(label.preferredFrameSize().height(), 16.0);
        // The text's shadow is the layer's, dropped with its opacity.
        QCOMPARE(label.shadowOpacity(), 0.75);
        label.setTextShadowOpacity(0);
        QCOMPARE(label.shadowOpacity(), 0.0);

        // Drawn over a grey page: light letters and a darker shadow below them.
        appkit::Layer page;
        page.setBackgroundColor(QColor(120, 120, 120));
        auto* drawn = new ShadowTextLayer;
        drawn->setString(QStringLiteral("Mood"));
        page.addSublayer(drawn);
        drawn->setFrame(QRectF(0, 0, 100, 30));
        const QImage image = appkit::imageSized(page, QSize(100, 30));
        QVERIFY(lightPixels(image, image.rect()) > 20);
        int shadowed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x)
                shadowed += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
        QVERIFY(shadowed > 10);
    }

    void aDiagramRowsDescriptorMakesItsPage()
    {
        Diagram* diagram = newDiagram(Diagram::Bar, QStringLiteral("Moods"));
        ContainerView container;
        container.resize(700, 500);
        container.setDescriptor(ManagedObjectViewDescriptor::make({}, QStringLiteral("DiagramViewController"), diagram));
        auto* page = qobject_cast<DiagramViewController*>(container.currentViewController());
        QVERIFY(page);
        QCOMPARE(page->diagram(), diagram);
        QCOMPARE(page->view()->size(), QSize(700, 500));
        page->diagramView()->layer()->layoutIfNeeded();
        QCOMPARE(page->titleLayer()->frame(), QRectF(10, 450, 680, 40));
        container.dispose();
    }

    void printingGoesThroughTheDiagramsPrintedPage()
    {
        const QString file = m_folder.filePath(QStringLiteral("page.pdf"));
        int panels = 0;
        appkit::PrintOperation::setDialogStandIn([&](QPrinter& printer) {
            ++panels;
            testsupport::printToPdf(printer, file, QPageSize::A4, QMarginsF(36, 36, 36, 36));
            return true;
        });
        std::unique_ptr<DiagramViewController> page = pageOf(newDiagram(Diagram::Bar, QStringLiteral("Moods")));
        QVERIFY(page->isPrintable());
        QVERIFY(page->print());
        QCOMPARE(panels, 1);
        QCOMPARE(testsupport::pdfPageCount(file), 1);
        const QString text = testsupport::pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("Moods")) && text.contains(QStringLiteral("2011")), qPrintable(text));
        dispose(page);
    }
};

LORVENDALE_TEST_MAIN(DiagramPageTest)
#include "tst_diagrampage.moc"
