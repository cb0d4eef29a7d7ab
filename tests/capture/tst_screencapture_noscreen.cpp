#include "support/TestEnvironment.h"

#include "CaptureFakes.h"

#include "MacOS/collectors/capture/DisplayFader.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"

#include <QCoreApplication>
#include <QtTest>

// A process without screens: no main screen to capture and nothing to flash.
class ScreenCaptureWithoutScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void capturesEverythingAndSkipsTheFlash()
    {
        auto grabber = std::make_shared<capturetest::FakeGrabber>();
        appkit::ScreenGrabber::setShared(grabber);
        appkit::SoundLibrary::setBackend(std::make_shared<capturetest::RecordingSoundBackend>());

        QVERIFY(!ScreenCaptureHelper::captureScreenHidingDiaryWindows(true).isEmpty());
        QCOMPARE(grabber->requests().size(), 1);
        QCOMPARE(grabber->requests().first().rect, appkit::ScreenGrabber::everything());

        DisplayFader fader;
        QVERIFY(fader.aquireToken());
        QVERIFY(!fader.fadeSolid());
        QVERIFY(fader.releaseToken());
    }
};

LORVENDALE_TEST_CORE_MAIN(ScreenCaptureWithoutScreensTest)
#include "tst_screencapture_noscreen.moc"
