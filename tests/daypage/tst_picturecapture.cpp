// Taking pictures on today's element views: the camera sheet's countdown with a camera made by the test,
// and the screen-capture controls for one display and several.
#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "camera/FakeCameraSystem.h"
#include "capture/CaptureFakes.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/capture/CaptureDisplays.h"
#include "MacOS/daypage/images/CameraImageCaptureController.h"
#include "MacOS/daypage/images/CameraImageViewController.h"
#include "MacOS/daypage/images/PictureElementViews.h"
#include "MacOS/daypage/images/ScreenCaptureActions.h"
#include "MacOS/daypage/images/ScreenCaptureElementViewController.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/CameraSystem.h"
#include "platform/appkit/ScreenGrabber.h"
#include "platform/appkit/Sound.h"
#include "platform/foundation/ClassRegistry.h"

#include <QtTest>

using daypagetest::DayPageFixture;

namespace {


ElementConfigurationNode* settingsOf(const store::EntityClass& kind)
{
    return ElementInfo::elementInfoForElementClass(&kind)->configuration();
}

CaptureDisplay display(qint64 number, const QRect& bounds, bool isMain = false)
{
    return CaptureDisplay{number, bounds, isMain};
}

// Remembers the rectangles a display menu hands on.
class RecordingCaptureDelegate : public ScreenCapturePopUpButtonDelegate {
public:
    void captureScreen(const QRectF& rect) override { rects.append(rect); }
    QList<QRectF> rects;
};

} // namespace

class PictureCaptureTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;
    std::shared_ptr<cameratest::FakeCameraSystem> m_cameras;
    std::shared_ptr<capturetest::RecordingSoundBackend> m_sounds;
    int m_beeps = 0;

    // Today's element of the kind in a window of its own, as its box shows it.
    std::unique_ptr<daypagetest::ShownElementView> todaysView(const QString& controllerClass, const store::EntityClass& kind)
    {
        auto shown = std::make_unique<daypagetest::ShownElementView>(controllerClass, todaysElement(kind));
        if (!QTest::qWaitForWindowExposed(shown->window()))
            qWarning("the view did not show");
        return shown;
    }

    Element* todaysElement(const store::EntityClass& kind)
    {
        return m_fixture->diary()->dayWithDate(DateAdditions::currentDiaryDateWithZeroTime())->elementOfClass(kind);
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registerPictureElementViewClasses(registry);
        m_cameras = std::make_shared<cameratest::FakeCameraSystem>();
        m_cameras->devices = {{QStringLiteral("camera-1"), QStringLiteral("Test Camera")}};
        appkit::CameraSystem::replaceShared(m_cameras);
        m_sounds = std::make_shared<capturetest::RecordingSoundBackend>();
        appkit::SoundLibrary::setBackend(m_sounds);
        appkit::setBeepHandler([this] { ++m_beeps; });
    }
    void cleanupTestCase()
    {
        appkit::setBeepHandler({});
        appkit::SoundLibrary::setBackend(nullptr);
        appkit::CameraSystem::replaceShared(nullptr);
    }
    void init()
    {
        m_fixture = std::make_unique<DayPageFixture>();
        m_beeps = 0;
        todaysElement(CameraImageElement::staticEntityClass())->deleteContents();
        todaysElement(ScreenCaptureElement::staticEntityClass())->deleteContents();
        settingsOf(CameraImageElement::staticEntityClass())->setValue(QVariant(), CameraImageCaptureController::lastCaptureKey);
        settingsOf(ScreenCaptureElement::staticEntityClass())->setValue(QVariant(), ScreenCaptureActions::lastCaptureKey);
    }
    void cleanup()
    {
        CaptureDisplays::setSource({});
        appkit::ScreenGrabber::setShared(nullptr);
        settingsOf(CameraImageElement::staticEntityClass())->setValue(QVariant(), CameraImageCaptureSheetController::mirrorKey);
        m_fixture.reset();
    }

    void cameraCountdown_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::addColumn<bool>("mirror");
        // Ticks before the sheet is cancelled; -1 lets the countdown run out.
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("stored");
        QTest::newRow("picture") << true << false << -1 << 4 << true;
        QTest::newRow("mirrored picture") << true << true << -1 << 4 << true;
        QTest::newRow("cancelled during the countdown") << true << false << 1 << 2 << false;
        QTest::newRow("no frame when the countdown ends") << false << false << -1 << 4 << false;
    }
    void cameraCountdown()
    {
        QFETCH(bool, frame);
        QFETCH(bool, mirror);
        QFETCH(int, cancelAfter);
        QFETCH(int, beeps);
        QFETCH(bool, stored);
        const auto shown = todaysView(QStringLiteral("CameraImageViewController"), CameraImageElement::staticEntityClass());
        auto* view = shown->controller<CameraImageViewController>();
        QVERIFY(view);
        QVERIFY(view->addingControlsShown());
        view->newImageButton()->click();
        QPointer<CameraImageCaptureSheetController> sheet = view->captureController()->sheet();
        QVERIFY(sheet);
        // The user sees the sheet before pressing anything.
        QTRY_VERIFY(appkit::attachedSheet(shown->window()));
        QTRY_VERIFY(!m_cameras->running.isEmpty());
        // The preview follows the setting while the sheet is open.
        settingsOf(CameraImageElement::staticEntityClass())->setValue(mirror, CameraImageCaptureSheetController::mirrorKey);
        QCOMPARE(sheet->previewView()->mirrored(), mirror);
        // The capture button waits for the camera's first frame.
        QVERIFY(!sheet->captureButton()->isEnabled());
        if (frame) {
            m_cameras->sendFrame(Qt::red, Qt::white);
            QTRY_VERIFY(sheet->captureButton()->isEnabled());
            sheet->captureButton()->click();
        } else {
            sheet->ok();
        }
        QCOMPARE(m_beeps, 1);
        QVERIFY(sheet->isCounting());
        QVERIFY(!sheet->captureButton()->isEnabled());
        QVERIFY(sheet->timeoutLabel()->text().contains(QLatin1Char('3')));

        if (!frame)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable get get the output image")));
        for (int tick = 0; tick < 3 && sheet; ++tick) {
            if (tick == cancelAfter) {
                sheet->cancel();
                break;
            }
            sheet->timer();
        }
        // Whatever closed the sheet, the countdown is over.
        QVERIFY(!sheet || !sheet->isCounting());
        QTRY_VERIFY(!view->captureController()->sheet());
        QCOMPARE(m_beeps, beeps);

        Element* element = todaysElement(CameraImageElement::staticEntityClass());
        const QList<store::ManagedObject*> items = element->toMany(QStringLiteral("items"));
        QCOMPARE(items.size(), stored ? 1 : 0);
        const QVariant lastCapture = settingsOf(CameraImageElement::staticEntityClass())->value(CameraImageCaptureController::lastCaptureKey);
        QCOMPARE(lastCapture.isValid(), stored);
        if (!stored)
            return;
        QCOMPARE(lastCapture.toDateTime().date(), DateAdditions::currentDiaryDate().date());
        const QImage picture(PictureKinds::picturePath(items.first()));
        QVERIFY(!picture.isNull());
        const QColor left = picture.pixelColor(0, picture.height() / 2);
        QCOMPARE(left.red() > 200 && left.green() < 80, !mirror);
        QCOMPARE(m_sounds->played().contains(QStringLiteral("CameraImageSound")), true);
    }

    void displayTitles_data()
    {
        QTest::addColumn<QList<CaptureDisplay>>("displays");
        QTest::addColumn<QStringList>("titles");
        const QRect main(0, 0, 1920, 1080);
        QTest::newRow("one display") << QList<CaptureDisplay>{display(1, main, true)} << QStringList();
        QTest::newRow("main and right") << QList<CaptureDisplay>{display(1, main, true), display(2, QRect(1920, 0, 1280, 1024))}
                                        << QStringList{"Main Display", "Right Display"};
        QTest::newRow("in the system's order, not by place")
            << QList<CaptureDisplay>{display(2, QRect(1920, 0, 1280, 1024)), display(1, main, true)} << QStringList{"Right Display", "Main Display"};
        QTest::newRow("left, below and above")
            << QList<CaptureDisplay>{display(1, main, true), display(2, QRect(-1280, 0, 1280, 1024)), display(3, QRect(0, 1080, 1920, 1080)),
                                     display(4, QRect(0, -900, 1600, 900))}
            << QStringList{"Main Display", "Left Display", "Lower Display", "Upper Display"};
        QTest::newRow("two on the same side share a title")
            << QList<CaptureDisplay>{display(1, main, true), display(2, QRect(1920, 0, 1920, 1080)), display(3, QRect(3840, 0, 1920, 1080))}
            << QStringList{"Main Display", "Right Display", "Right Display"};
        QTest::newRow("overlapping the main display") << QList<CaptureDisplay>{display(1, main, true), display(2, QRect(100, 100, 800, 600))}
                                                      << QStringList{"Main Display", "???"};
    }
    void displayTitles()
    {
        QFETCH(QList<CaptureDisplay>, displays);
        QFETCH(QStringList, titles);
        CaptureDisplays::setSource([displays] { return displays; });
        const auto shown = todaysView(QStringLiteral("ScreenCaptureElementViewController"), ScreenCaptureElement::staticEntityClass());
        auto* view = shown->controller<ScreenCaptureElementViewController>();
        QVERIFY(view);
        // The screens changed while the page was shown.
        view->updateCaptureButtons();
        ScreenCapturePopUpButton* menu = view->chooseScreenCaptureButton();
        menu->updateMenu();
        const bool single = displays.size() < 2;
        QCOMPARE(view->singleScreenCaptureButton()->isHidden(), !single);
        QCOMPARE(menu->isHidden(), single);
        QCOMPARE(view->captureButtonView()->parentWidget()->width(), (single ? static_cast<QWidget*>(view->singleScreenCaptureButton()) : menu)->sizeHint().width());
        if (single)
            return;
        QStringList menuTitles;
        for (QAction* item : menu->displayItems())
            menuTitles.append(item->text());
        QCOMPARE(menuTitles, titles);
        // An item hands on its display's full bounds.
        RecordingCaptureDelegate delegate;
        menu->setDelegate(&delegate);
        menu->capture(menu->displayItems().at(1));
        QCOMPARE(delegate.rects, QList<QRectF>{QRectF(displays.at(1).bounds)});
        menu->setDelegate(view->actions());
    }

    void screenCaptureNotesOnlyStoredCaptures()
    {
        auto grabber = std::make_shared<capturetest::FakeGrabber>();
        appkit::ScreenGrabber::setShared(grabber);
        const auto shown = todaysView(QStringLiteral("ScreenCaptureElementViewController"), ScreenCaptureElement::staticEntityClass());
        auto* view = shown->controller<ScreenCaptureElementViewController>();
        QVERIFY(view);
        ElementConfigurationNode* settings = settingsOf(ScreenCaptureElement::staticEntityClass());

        grabber->failure = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The screen could not be captured")));
        view->actions()->captureScreen(QRectF(0, 0, 400, 300));
        QCOMPARE(todaysElement(ScreenCaptureElement::staticEntityClass())->toMany(QStringLiteral("items")).size(), 0);
        QVERIFY(!settings->value(ScreenCaptureActions::lastCaptureKey).isValid());
        QCOMPARE(m_beeps, 1);

        grabber->failure = false;
        view->actions()->captureScreen(QRectF(10, 20, 400, 300));
        QCOMPARE(grabber->requests().last().rect, QRect(10, 20, 400, 300));
        QCOMPARE(todaysElement(ScreenCaptureElement::staticEntityClass())->toMany(QStringLiteral("items")).size(), 1);
        QVERIFY(settings->value(ScreenCaptureActions::lastCaptureKey).isValid());
        QCOMPARE(m_beeps, 1);
        QTRY_COMPARE(view->imageBrowser()->numberOfItems(), 1u);
    }
};

LORVENDALE_TEST_MAIN(PictureCaptureTest)
#include "tst_picturecapture.moc"
