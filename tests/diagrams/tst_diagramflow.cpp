#include "DiagramDiary.h"
#include "LayerEvents.h"

#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

#include "MacOS/daypage/printing/DiagramPrintView.h"
#include "MacOS/diagrams/controllers/CoverFlowDiagramController.h"
#include "MacOS/diagrams/flow/FlowDiagramLayer.h"
#include "MacOS/diagrams/flow/FlowDiagramLayerImageLayer.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/timeline/TimelineDiagramLayer.h"

#include "Core/model/Diagram.h"
#include "Core/model/File.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/layers/LayerRenderer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using diagramtest::DiagramDiary;
using diagramtest::LayerEvents;
using diarytest::utc;

namespace {

const QSizeF flowSize(800, 500);

// Images by path, counting every question.
class ImageSource : public FlowDiagramLayerDataSource {
public:
    explicit ImageSource(QStringList files) : paths(std::move(files)) {}

    int flowDiagramLayerNumberOfItems() override { return int(paths.size()); }
    QString flowDiagramLayerGetImagePathAtIndex(int index) override
    {
        asked.append(index);
        return paths.value(index);
    }
    QString flowDiagramPlaceholderImagePath() override { return CoverFlowDiagramController::placeholderResource; }
    QString flowDiagramTitleAtIndex(int index) override { return QStringLiteral("image %1").arg(index); }

    QStringList paths;
    QList<int> asked;
};

QImage square(const QColor& colour)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class DiagramFlowTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ManualDiagramTimers> m_timers;
    QTemporaryDir m_folder;
    QString m_redImage;
    std::unique_ptr<DiagramDiary> m_diary;
    std::unique_ptr<LayerMouseHandlerView> m_view;

    static std::unique_ptr<FlowDiagramLayer> laidOut(ImageSource& source, int front = 0)
    {
        auto flow = std::make_unique<FlowDiagramLayer>();
        flow->setDataSource(&source);
        flow->reloadData();
        flow->setFrame(QRectF(QPointF(0, 0), flowSize));
        flow->layoutIfNeeded();
        flow->setFrontImageIndex(front);
        return flow;
    }

    // A flow filling a view, which routes the pointer to its layers.
    FlowDiagramLayer* shownFlow(ImageSource& source)
    {
        m_view = std::make_unique<LayerMouseHandlerView>();
        m_view->resize(flowSize.toSize());
        auto* flow = new FlowDiagramLayer;
        flow->setDataSource(&source);
        flow->reloadData();
        m_view->setLayer(flow);
        flow->layoutIfNeeded();
        return flow;
    }

    ImageSource sourceOf(int count, const QString& path = {}) { return ImageSource(QStringList(count, path.isNull() ? m_redImage : path)); }

    static QList<int> slotsWithLayers(const FlowDiagramLayer& flow)
    {
        QList<int> slots;
        for (int i = 0; i < flow.imageLayers().size(); ++i) {
            if (flow.imageLayers().at(i))
                slots.append(i);
        }
        return slots;
    }

    // Lets the loader's thread finish and hands its pictures over.
    static void drainLoader()
    {
        FlowImageLoader::pool().waitForDone();
        QCoreApplication::sendPostedEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_redImage = m_folder.filePath(QStringLiteral("red.png"));
        QVERIFY(square(Qt::red).save(m_redImage));
    }

    void init()
    {
        m_timers = std::make_shared<ManualDiagramTimers>();
        DiagramTimers::replaceShared(m_timers);
    }

    void cleanup()
    {
        m_view.reset();
        drainLoader();
        DiagramTimers::replaceShared(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_diary.reset();
    }

    void onlyTheImagesNearTheFrontHaveLayers()
    {
        ImageSource source = sourceOf(100);
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source, 10);
        QCOMPARE(flow->rangeOfVisibleImages(), std::make_pair(4, 13));
        QList<int> kept;
        for (int i = 0; i <= 41; ++i)
            kept.append(i);
        QCOMPARE(slotsWithLayers(*flow), kept);
        QCOMPARE(flow->visibleImages().size(), 13);
        QCOMPARE(flow->titleTextLayer()->string(), QStringLiteral("image 10"));
        // The front faces the viewer in the container's middle; the others are turned away.
        const FlowDiagramLayerImageLayer* front = flow->imageLayers().at(10);
        QCOMPARE(front->zPosition(), 100.0);
        QCOMPARE(front->transform(), QMatrix4x4());
        QCOMPARE(flow->imageLayers().at(12)->zPosition(), 2.0);
        QVERIFY(flow->imageLayers().at(12)->transform() != QMatrix4x4());
        const QPointF centre = front->convertPointToLayer(QPointF(front->bounds().width() / 2, 0), flow->imagesContainerLayer());
        QVERIFY(qAbs(centre.x() - flowSize.width() / 2) < 0.5);
    }

    void noImagesMakeNoLayers()
    {
        ImageSource source({});
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source);
        QVERIFY(flow->imageLayers().isEmpty());
        QVERIFY(flow->titleTextLayer()->string().isEmpty());
        flow->scrollbarLayer()->layoutIfNeeded();
        QVERIFY(flow->scrollbarLayer()->handle()->isHidden());
    }

    void theScrollBarShowsTheNearestImage_data()
    {
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("front");
        QTest::newRow("3.5") << 3.5f << 3;
        QTest::newRow("3.52") << 3.52f << 4;
        QTest::newRow("beyond the end") << 50.0f << 9;
    }

    void theScrollBarShowsTheNearestImage()
    {
        QFETCH(float, position);
        QFETCH(int, front);
        ImageSource source = sourceOf(10);
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source);
        flow->scrollbarLayer()->setScrollPosition(position);
        QCOMPARE(flow->frontImageIndex(), front);
        // Moving the front moves the scroll bar, without coming back as a move.
        flow->setFrontImageIndex(2);
        QCOMPARE(flow->scrollbarLayer()->scrollPosition(), 2.0f);
        QCOMPARE(flow->frontImageIndex(), 2);
    }

    void wheelStepsMoveByWholeImagesAndKeepTheRest_data()
    {
        QTest::addColumn<QList<double>>("deltas");
        QTest::addColumn<QList<double>>("secondsBefore");
        QTest::addColumn<int>("front");
        QTest::addColumn<float>("pending");
        // The front starts at 5; a vertical delta of 5 is one image backward.
        QTest::newRow("one small tick gathers half an image") << QList<double>{0.1} << QList<double>{0} << 5 << -0.5f;
        QTest::newRow("a second within two seconds moves one back") << QList<double>{0.1, 0.1} << QList<double>{0, 1} << 4 << 0.0f;
        QTest::newRow("older gatherings are dropped") << QList<double>{0.1, 0.1} << QList<double>{0, 2.5} << 5 << -0.5f;
        QTest::newRow("a turn the other way discards") << QList<double>{0.1, -0.1} << QList<double>{0, 0.5} << 5 << 0.5f;
        QTest::newRow("1.2 gathered moves one and keeps 0.2") << QList<double>{3, 3} << QList<double>{0, 0.5} << 4 << -0.2f;
        QTest::newRow("a large turn moves several") << QList<double>{12} << QList<double>{0} << 3 << -0.4f;
        QTest::newRow("forward") << QList<double>{-7} << QList<double>{0} << 6 << 0.4f;
    }

    void wheelStepsMoveByWholeImagesAndKeepTheRest()
    {
        QFETCH(QList<double>, deltas);
        QFETCH(QList<double>, secondsBefore);
        QFETCH(int, front);
        QFETCH(float, pending);
        ImageSource source = sourceOf(20);
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source, 5);
        for (qsizetype i = 0; i < deltas.size(); ++i) {
            m_timers->advance(secondsBefore.at(i));
            QVERIFY(flow->scrollWheel(QSizeF(0, deltas.at(i))));
        }
        QCOMPARE(flow->frontImageIndex(), front);
        QVERIFY2(qAbs(flow->pendingWheelDelta() - pending) < 1e-5f, qPrintable(QString::number(flow->pendingWheelDelta())));
    }

    void aWheelTurnInTheViewMovesTheFlow()
    {
        ImageSource source = sourceOf(20);
        FlowDiagramLayer* flow = shownFlow(source);
        flow->setFrontImageIndex(5);
        LayerEvents events(*m_view);
        // A wheel notch is one line: two notches toward the user move one image on.
        events.wheel(QPointF(400, 250), QPoint(0, -120));
        QCOMPARE(flow->frontImageIndex(), 5);
        events.wheel(QPointF(400, 250), QPoint(0, -120));
        QCOMPARE(flow->frontImageIndex(), 6);
    }

    void keysAndSwipesMoveTheFrontWithinTheImages()
    {
        ImageSource source = sourceOf(3);
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source);
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QVERIFY(flow->keyDown(&left));
        QCOMPARE(flow->frontImageIndex(), 0);
        QVERIFY(!flow->keyDown(&other));
        QVERIFY(flow->keyDown(&right) && flow->keyDown(&right) && flow->keyDown(&right));
        QCOMPARE(flow->frontImageIndex(), 2);
        QCOMPARE(flow->titleTextLayer()->string(), QStringLiteral("image 2"));
        QVERIFY(flow->swipe(QSizeF(1, 0)));
        QCOMPARE(flow->frontImageIndex(), 1);
        QVERIFY(flow->swipe(QSizeF(-5, 0)));
        QCOMPARE(flow->frontImageIndex(), 2);
    }

    void imagesAreAskedForOneAtATimeNearTheFrontAndReadOffTheMainThread()
    {
        ImageSource source = sourceOf(100);
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source);
        QVERIFY(source.asked.isEmpty());
        QCOMPARE(flow->layersWaitingForImages().size(), 7);
        m_timers->advance(0.1);
        QCOMPARE(source.asked, QList<int>{0});
        m_timers->advance(0.25);
        QCOMPARE(source.asked, (QList<int>{0, 1, 2}));
        m_timers->advance(1);
        QCOMPARE(source.asked, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        QVERIFY(!flow->isQueryTimerRunning());
        // Each picture arrives on the main thread at the size the layer is shown.
        FlowDiagramLayerImageLayer* front = flow->imageLayers().first();
        QTRY_VERIFY(front->showsPicture());
        QCOMPARE(front->contents().size(), front->bounds().size().toSize());
        for (FlowDiagramLayerImageLayer* visible : flow->visibleImages())
            QTRY_VERIFY(visible->showsPicture());

        // Further on, the neighbourhood of the new front is asked for, and pictures out of
        // view are let go.
        flow->setFrontImageIndex(50);
        QVERIFY(!flow->imageLayers().first());
        m_timers->advance(1.3);
        QCOMPARE(source.asked.size(), 7 + 13);
        QCOMPARE(source.asked.mid(7).first(), 44);
        drainLoader();
        for (int i = 0; i < flow->imageLayers().size(); ++i) {
            const FlowDiagramLayerImageLayer* layer = flow->imageLayers().at(i);
            QVERIFY(!layer || layer->showsPicture() == flow->isImageAtIndexVisible(i));
        }
        // Back again: the known files are read again without asking for them.
        flow->setFrontImageIndex(47);
        m_timers->advance(2);
        drainLoader();
        QCOMPARE(source.asked.size(), 7 + 13 + 3);
        QVERIFY(flow->imageLayers().at(44)->showsPicture());
    }

    void anImageStandsOverItsDarkenedMirror_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("an image") << true;
        QTest::newRow("a missing file shows the placeholder") << false;
    }

    void anImageStandsOverItsDarkenedMirror()
    {
        QFETCH(bool, readable);
        ImageSource source = sourceOf(1, readable ? m_redImage : m_folder.filePath(QStringLiteral("missing.png")));
        const std::unique_ptr<FlowDiagramLayer> flow = laidOut(source);
        m_timers->advance(0.1);
        drainLoader();
        FlowDiagramLayerImageLayer* front = flow->imageLayers().first();
        QCOMPARE(front->showsPicture(), readable);
        QVERIFY(!front->isLoading());
        const QImage image = appkit::LayerRenderer::renderToImage(*flow, flowSize.toSize(), 1, 0);
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/flow-%1.png").arg(readable ? QStringLiteral("image") : QStringLiteral("placeholder")));
        // The floor line lies 0.23 of the height above the bottom.
        const int floor = int(flowSize.height() - (0.5 * flowSize.height() - 0.7 * flowSize.height() / 2.6));
        const QColor above = image.pixelColor(400, floor - 60);
        const QColor below = image.pixelColor(400, floor + 40);
        if (readable) {
            QVERIFY2(above.red() > 240 && above.green() < 20, qPrintable(above.name()));
            QVERIFY2(below.red() > 100 && below.red() < 150 && below.alpha() == 255, qPrintable(below.name()));
        } else {
            QVERIFY2(qAbs(above.red() - above.blue()) < 30 && above.alpha() == 255, qPrintable(above.name()));
            QCOMPARE(below.alpha(), 0);
        }
    }

    void onlyTheDrawnImageTakesClicks()
    {
        ImageSource source = sourceOf(5);
        FlowDiagramLayer* flow = shownFlow(source);
        m_timers->advance(1);
        drainLoader();
        FlowDiagramLayerImageLayer* front = flow->imageLayers().first();
        QVERIFY(front->usedRectForImage());
        // A square image in a wide layer leaves margins beside it.
        const QRectF used = *front->usedRectForImage();
        const QRectF b = front->bounds();
        QVERIFY(front->containsPoint(QPointF(b.width() / 2, b.height() * 0.75)));
        QVERIFY(!front->containsPoint(QPointF(b.width() * used.x() / 2, b.height() * 0.75)));
        QVERIFY(!front->containsPoint(QPointF(b.width() / 2, b.height() * 0.25)));
        // A click on the next image, turned away beside the front, brings it to the front.
        const FlowDiagramLayerImageLayer* next = flow->imageLayers().at(1);
        const QPointF onNext = next->convertPointToLayer(QPointF(next->bounds().width() / 2, next->bounds().height() * 0.75), flow);
        LayerEvents events(*m_view);
        events.click(QPointF(onNext.x(), flowSize.height() - onNext.y()));
        QCOMPARE(flow->frontImageIndex(), 1);
    }

    void theFlowShowsThePicturesOfThePeriodInDayAndIndexOrder()
    {
        m_diary = std::make_unique<DiagramDiary>();
        m_diary->picture(Diagram::Pictures, utc(2012, 3, 20), 1, square(Qt::red));
        m_diary->picture(Diagram::Pictures, utc(2012, 3, 20), 0, square(Qt::green));
        m_diary->picture(Diagram::Pictures, utc(2012, 3, 3), 5, square(Qt::blue));
        m_diary->picture(Diagram::Pictures, utc(2012, 4, 1), 0, square(Qt::yellow));
        m_diary->picture(Diagram::CameraImages, utc(2012, 3, 3), 0, square(Qt::white));
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(
            m_diary->diagram(Diagram::Flow, Diagram::Pictures, utc(2012, 3, 1), utc(2012, 3, 31)));
        auto* flowController = qobject_cast<CoverFlowDiagramController*>(controller.get());
        QVERIFY(flowController);
        QVERIFY(qobject_cast<FlowDiagramLayer*>(flowController->layer()));
        QCOMPARE(flowController->flowDiagramLayerNumberOfItems(), 3);
        QList<QRgb> colours;
        for (int i = 0; i < 3; ++i) {
            const QString path = flowController->flowDiagramLayerGetImagePathAtIndex(i);
            QVERIFY(!path.contains(QStringLiteral("humbnail")));
            colours.append(QImage(path).pixel(50, 50));
        }
        QCOMPARE(colours, (QList<QRgb>{QColor(Qt::blue).rgb(), QColor(Qt::green).rgb(), QColor(Qt::red).rgb()}));
        QCOMPARE(flowController->flowDiagramTitleAtIndex(0), QStringLiteral("Mar 3, 2012"));
        QCOMPARE(flowController->flowDiagramTitleAtIndex(7), QString());
        DisposeCenter::sharedCenter().disposeRef(&controller);
    }

    void aWholeDiaryFlowCoversTheDaysWithPicturesOfItsKind_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("camera images from March to June") << qint64(Diagram::CameraImages) << true;
        QTest::newRow("screen captures: none at all") << qint64(Diagram::ScreenCaptures) << false;
    }

    void aWholeDiaryFlowCoversTheDaysWithPicturesOfItsKind()
    {
        QFETCH(qint64, data);
        QFETCH(bool, pictures);
        m_diary = std::make_unique<DiagramDiary>();
        m_diary->feeling(utc(2012, 1, 2), 1);
        m_diary->feeling(utc(2012, 9, 30), 1);
        m_diary->picture(Diagram::CameraImages, utc(2012, 3, 4), 0, square(Qt::red));
        m_diary->picture(Diagram::CameraImages, utc(2012, 6, 28), 0, square(Qt::red));
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(m_diary->wholeDiaryDiagram(Diagram::Flow, data));
        auto* flowController = qobject_cast<CoverFlowDiagramController*>(controller.get());
        DiagramLayer* layer = flowController->layer();
        QCOMPARE(bool(qobject_cast<FlowDiagramLayer*>(layer)), pictures);
        QCOMPARE(bool(qobject_cast<NotEnoughDataDiagramLayer*>(layer)), !pictures);
        QCOMPARE(flowController->dataFrom(), pictures ? utc(2012, 3, 4) : utc(2012, 1, 2));
        QCOMPARE(flowController->dataTo(), pictures ? utc(2012, 6, 28) : utc(2012, 9, 30));
        DisposeCenter::sharedCenter().disposeRef(&controller);
    }

    void otherDataCannotBeAFlow()
    {
        m_diary = std::make_unique<DiagramDiary>();
        std::unique_ptr<DiagramController> controller =
            DiagramController::controllerForDiagram(m_diary->diagram(Diagram::Flow, Diagram::Topics, utc(2012, 3, 1), utc(2012, 3, 31)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("diagram data '.*' not supported$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create a diagram layer: diagram data '.*' not supported$")));
        QVERIFY(!qobject_cast<LayerDiagramController*>(controller.get())->layer());
        DisposeCenter::sharedCenter().disposeRef(&controller);
    }

    void flowsAndTimelinesPrintOnOnePage_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::newRow("flow") << qint64(Diagram::Flow);
        QTest::newRow("timeline") << qint64(Diagram::Timeline);
    }

    void flowsAndTimelinesPrintOnOnePage()
    {
        QFETCH(qint64, type);
        m_diary = std::make_unique<DiagramDiary>();
        m_diary->picture(Diagram::Pictures, utc(2012, 3, 20), 0, square(Qt::red));
        m_diary->event(utc(2012, 3, 20), utc(2012, 3, 20, 9), utc(2012, 3, 20, 10), QStringLiteral("Meeting"));
        QVERIFY(m_diary->save());
        Diagram* diagram = m_diary->diagram(type, type == Diagram::Flow ? Diagram::Pictures : Diagram::Events, utc(2012, 3, 1), utc(2012, 3, 31));
        diagram->setTitle(QStringLiteral("Printed"));
        DiagramPrintView view(diagram);
        QVERIFY(view.layer());
        const QString file = m_folder.filePath(QStringLiteral("printed-%1.pdf").arg(type));
        QPrinter printer;
        testsupport::printToPdf(printer, file, QPageSize::A4, QMarginsF(36, 36, 36, 36));
        QVERIFY(appkit::PrintOperation::printOnPrinter(view, printer, appkit::PrintInfo::fromPrinter(printer)));
        QCOMPARE(testsupport::pdfPageCount(file), 1);
        QVERIFY(testsupport::pdfText(file).contains(QStringLiteral("Printed")));
        const QList<QImage> pages = testsupport::pdfPagePictures(file, m_folder.filePath(QStringLiteral("printed-%1").arg(type)), 50);
        QCOMPARE(pages.size(), 1);
        pages.first().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/printed-%1.png").arg(type));
        // The print is read at once: the flow's image is there, not its placeholder.
        int red = 0;
        int dark = 0;
        const QImage& page = pages.first();
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor pixel = page.pixelColor(x, y);
                red += pixel.red() > 200 && pixel.green() < 80 ? 1 : 0;
                dark += qGray(pixel.rgb()) < 60 ? 1 : 0;
            }
        }
        if (type == Diagram::Flow)
            QVERIFY2(red > 500, qPrintable(QString::number(red)));
        else
            QVERIFY2(dark > 50, qPrintable(QString::number(dark)));
        view.dispose();
    }
};

LORVENDALE_TEST_MAIN(DiagramFlowTest)
#include "tst_diagramflow.moc"
