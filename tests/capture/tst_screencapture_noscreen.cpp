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
        appkit::ScreenGrabber::setShared(nullptr);
    }

    void machineWithoutAReadableScreenSaysSo_data()
    {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wayland session") << QByteArray("wayland") << QByteArray(":0") << QStringLiteral("Wayland");
        QTest::newRow("no X display") << QByteArray("tty") << QByteArray() << QStringLiteral("no X display");
    }

    void machineWithoutAReadableScreenSaysSo()
    {
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, display);
        QFETCH(QString, reason);
        const QByteArray oldSession = qgetenv("XDG_SESSION_TYPE");
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const auto restore = qScopeGuard([&]() {
            qputenv("XDG_SESSION_TYPE", oldSession);
            qputenv("DISPLAY", oldDisplay);
            appkit::ScreenGrabber::setShared(nullptr);
        });
        qputenv("XDG_SESSION_TYPE", sessionType);
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
        appkit::ScreenGrabber::setShared(nullptr);

        foundation::Error error;
        QVERIFY(ScreenCaptureHelper::captureScreenInRect(QRectF(0, 0, 10, 10), false, &error).isEmpty());
        const foundation::Error cause = error.errorForKey(foundation::ErrorKey::UnderlyingError);
        QCOMPARE(cause.code(), qint64(appkit::ScreenGrabber::NotAvailable));
        QVERIFY2(cause.localizedDescription().contains(reason), qPrintable(cause.localizedDescription()));
    }
};

LORVENDALE_TEST_CORE_MAIN(ScreenCaptureWithoutScreensTest)
#include "tst_screencapture_noscreen.moc"
