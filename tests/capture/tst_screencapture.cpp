#include "support/TestEnvironment.h"

#include "CaptureFakes.h"

#include "MacOS/collectors/capture/DisplayFader.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "platform/appkit/DisplayFade.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <thread>
#include <unistd.h>

using capturetest::FakeGrabber;
using capturetest::RecordingSoundBackend;
using capturetest::flashIsUp;

class ScreenCaptureTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_grabber = std::make_shared<FakeGrabber>();
        appkit::ScreenGrabber::setShared(m_grabber);
        m_sounds = std::make_shared<RecordingSoundBackend>();
        appkit::SoundLibrary::setBackend(m_sounds);
    }

    void cleanup()
    {
        appkit::ScreenGrabber::setShared(nullptr);
        appkit::SoundLibrary::setBackend(nullptr);
        // No flash may outlive a capture.
        QTRY_VERIFY(!flashIsUp());
    }

    void captureGivesJpegOfTheRectangleWithoutTheDiaryWindows()
    {
        const QByteArray data = ScreenCaptureHelper::captureScreenInRect(QRectF(10.5, 20, 300, 200.2), false);
        QVERIFY(data.startsWith("\xff\xd8"));
        const QImage image = QImage::fromData(data, "JPEG");
        QCOMPARE(image.size(), QSize(301, 201));
        const QColor centre = image.pixelColor(150, 100);
        QVERIFY(qAbs(centre.green() - 160) < 8 && qAbs(centre.red() - 30) < 8);

        const auto requests = m_grabber->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().rect, QRect(10, 20, 301, 201));
        QCOMPARE(requests.first().leftOut.processNames, (QStringList{QStringLiteral("Lorvendale"), QStringLiteral("LorvendaleAgent")}));
        QVERIFY(requests.first().leftOut.includingThisProcess);
        QVERIFY(!requests.first().flashUp);
        QVERIFY(m_sounds->played().isEmpty());
    }

    void flagFlashesAndSoundsAroundTheGrab()
    {
        const QByteArray data = ScreenCaptureHelper::captureScreenInRect(QRectF(0, 0, 64, 48), true);
        QVERIFY(!data.isEmpty());
        QVERIFY(m_grabber->requests().first().flashUp);
        QCOMPARE(m_sounds->played(), QStringList{QStringLiteral("ScreenCaptureSound.aiff")});
        QVERIFY(!flashIsUp());
        // The reservation went back with the fader.
        const auto token = appkit::DisplayFade::acquireReservation(1.0);
        QVERIFY(token);
        QVERIFY(appkit::DisplayFade::releaseReservation(*token));
    }

    void captureFromAnotherThreadFlashesOnTheScreensThread()
    {
        QByteArray data;
        std::atomic<bool> done{false};
        std::thread worker([&]() {
            data = ScreenCaptureHelper::captureScreenInRect(QRectF(0, 0, 32, 32), true);
            done = true;
        });
        QTRY_VERIFY(done.load());
        worker.join();
        QVERIFY(!data.isEmpty());
        QVERIFY(m_grabber->requests().first().thread != QCoreApplication::instance()->thread());
        QTRY_COMPARE(m_sounds->played(), QStringList{QStringLiteral("ScreenCaptureSound.aiff")});
    }

    void mainScreenIsCapturedWhenNoRectangleIsGiven()
    {
        QVERIFY(!ScreenCaptureHelper::captureScreenHidingDiaryWindows(false).isEmpty());
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(m_grabber->requests().first().rect, QRect(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio()));
    }

    void failedCaptureGivesNoDataAndSaysWhy()
    {
        m_grabber->failure = true;
        foundation::Error error;
        QVERIFY(ScreenCaptureHelper::captureScreenInRect(QRectF(0, 0, 10, 10), true, &error).isEmpty());
        QVERIFY(error);
        QCOMPARE(error.errorForKey(foundation::ErrorKey::UnderlyingError).localizedDescription(), QStringLiteral("no screen here"));
        QVERIFY(!flashIsUp());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScreenCaptureHelper: [\\s\\S]*no screen here")));
        QVERIFY(ScreenCaptureHelper::captureScreenInRect(QRectF(0, 0, 10, 10), false).isEmpty());
    }

    void unavailableGrabberExplainsItself()
    {
        appkit::ScreenGrabber::setShared(std::make_shared<appkit::UnavailableScreenGrabber>(QStringLiteral("not in this session")));
        foundation::Error error;
        QVERIFY(ScreenCaptureHelper::captureScreenInRect(QRectF(0, 0, 10, 10), false, &error).isEmpty());
        const foundation::Error reason = error.errorForKey(foundation::ErrorKey::UnderlyingError);
        QCOMPARE(reason.domain(), appkit::ScreenGrabber::errorDomain);
        QCOMPARE(reason.code(), qint64(appkit::ScreenGrabber::NotAvailable));
        QCOMPARE(reason.localizedDescription(), QStringLiteral("not in this session"));
    }

    void fitsAndNamesAsTheOtherHelpers()
    {
        const QSizeF fitted = ScreenCaptureHelper::proportionallyScaleSize({640, 480}, {100, 100});
        QVERIFY(fitted.height() == 74.99999776482589);
        QCOMPARE(ScreenCaptureHelper::userPenetrationTimerName(), QStringLiteral("Default"));
    }

    void faderHoldsOneReservationAtATime()
    {
        DisplayFader first;
        DisplayFader second;
        QVERIFY(first.aquireToken());
        QVERIFY(first.aquireToken());
        QVERIFY(!second.aquireToken());
        QVERIFY(!second.hasToken());
        QVERIFY(second.releaseToken());
        QVERIFY(first.releaseToken());
        QVERIFY(!first.hasToken());
        QVERIFY(second.aquireToken());
        second.dispose();
        QVERIFY(!second.hasToken());
    }

    void faderFadesToWhiteAndBack()
    {
        DisplayFader fader;
        QVERIFY(fader.fadeSolid());
        QVERIFY(fader.hasToken());
        QVERIFY(flashIsUp());
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->flags().testFlag(Qt::WindowTransparentForInput))
                QCOMPARE(window->opacity(), 1.0);
        }
        QVERIFY(fader.fadeNormal());
        QVERIFY(!flashIsUp());
        fader.dispose();
    }

    void endedReservationTakesTheWhiteAway()
    {
        DisplayFader fader;
        QVERIFY(fader.fadeSolid());
        QVERIFY(flashIsUp());
        // The reservation lasts one second; then the screens return to normal by themselves and
        // the fader can no longer return what it held.
        QTRY_VERIFY_WITH_TIMEOUT(!flashIsUp(), 20000);
        QVERIFY(!fader.releaseToken());
        QVERIFY(fader.hasToken());
        QVERIFY(!fader.fadeNormal());
        DisplayFader next;
        QVERIFY(next.aquireToken());
    }

private:
    std::shared_ptr<FakeGrabber> m_grabber;
    std::shared_ptr<RecordingSoundBackend> m_sounds;
};

LORVENDALE_TEST_MAIN(ScreenCaptureTest)
#include "tst_screencapture.moc"
