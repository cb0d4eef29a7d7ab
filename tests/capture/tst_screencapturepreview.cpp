#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "CaptureFakes.h"

#include "MacOS/collectors/capture/ScreenCapturePreviewView.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QPointer>
#include <QtTest>

using capturetest::FakeGrabber;

namespace {

bool isAbout(const QColor& colour, int red, int green, int blue, int tolerance = 12)
{
    return qAbs(colour.red() - red) <= tolerance && qAbs(colour.green() - green) <= tolerance && qAbs(colour.blue() - blue) <= tolerance;
}

} // namespace

class ScreenCapturePreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_grabber = std::make_shared<FakeGrabber>();
        appkit::ScreenGrabber::setShared(m_grabber);
    }

    void cleanup()
    {
        m_grabber->holdGrabs = false;
        m_grabber->release(100);
        appkit::ScreenGrabber::setShared(nullptr);
    }

    void spinnerOnBlackUntilTheFirstCapture()
    {
        m_grabber->holdGrabs = true;
        ScreenCapturePreviewView view;
        // A failing check must not leave the view waiting for its held capture as it goes.
        const auto letGo = qScopeGuard([this]() {
            m_grabber->holdGrabs = false;
            m_grabber->release(100);
        });
        view.resize(200, 120);
        QVERIFY(view.start());
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        const QImage picture = view.grab().toImage();

        // Rounded corners leave the very corner out of the black box.
        QVERIFY(picture.pixelColor(0, 0) != QColor(Qt::black));
        QVERIFY(isAbout(picture.pixelColor(20, 60), 0, 0, 0, 2));
        // The opaque spoke points up from the centre, a white line on black.
        const QColor spoke = picture.pixelColor(100, 60 - 12);
        QVERIFY2(spoke.red() > 200 && spoke.green() > 200, qPrintable(spoke.name()));
        QVERIFY(isAbout(picture.pixelColor(100, 60), 0, 0, 0, 2));
        // The grey border, half of its width inside the box, around black.
        for (const QPoint edge : {QPoint(100, 0), QPoint(0, 60), QPoint(199, 60), QPoint(100, 119)})
            QVERIFY2(isAbout(picture.pixelColor(edge), 64, 64, 64, 8), qPrintable(picture.pixelColor(edge).name()));
        QVERIFY(isAbout(picture.pixelColor(100, 1), 0, 0, 0, 2));

        m_grabber->holdGrabs = false;
        m_grabber->release();
        QTRY_VERIFY(!view.image().isNull());
        const QImage shown = view.grab().toImage();
        QVERIFY(isAbout(shown.pixelColor(100, 60), 30, 160, 90));
        view.stop();
    }

    void emptyRectangleShowsTheMainScreen()
    {
        ScreenCapturePreviewView view;
        view.start();
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(m_grabber->requests().first().rect, screen->geometry());
        QVERIFY(m_grabber->requests().first().thread != QThread::currentThread());
        QVERIFY(m_grabber->requests().first().leftOut.processNames.contains(QStringLiteral("Lorvendale")));
        view.stop();
    }

    void rectangleSetBeforeTheStartIsKeptForIt()
    {
        ScreenCapturePreviewView view;
        view.setCaptureRect(QRectF(50, 60, 70, 80));
        QTest::qWait(20);
        QCOMPARE(m_grabber->grabs.load(), 0);
        QVERIFY(view.image().isNull());
        view.start();
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        QCOMPARE(m_grabber->requests().first().rect, QRect(50, 60, 70, 80));
        view.stop();
    }

    void rectangleSetWhileRunningIsCapturedAtOnce()
    {
        ScreenCapturePreviewView view;
        view.start();
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        view.setCaptureRect(QRectF(0, 0, 30, 40));
        QCOMPARE(m_grabber->grabs.load(), 2);
        QCOMPARE(m_grabber->requests().last().rect, QRect(0, 0, 30, 40));
        QCOMPARE(m_grabber->requests().last().thread, QThread::currentThread());
        QTRY_COMPARE(view.image().size(), QSize(30, 40));
        view.stop();
    }

    void startTwiceRunsOneCaptureThreadAndStopTwiceIsHarmless()
    {
        ScreenCapturePreviewView view;
        QVERIFY(view.start());
        QVERIFY(view.start());
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        QTest::qWait(50);
        QCOMPARE(m_grabber->grabs.load(), 1);
        view.stop();
        QVERIFY(!view.isStarted());
        QVERIFY(view.image().isNull());
        view.stop();
        QVERIFY(!view.isStarted());
    }

    void recapturesEveryFiveSecondsOnTheSameThread()
    {
        ScreenCapturePreviewView view;
        view.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_grabber->grabs.load(), 2, 4 * ScreenCapturePreviewView::captureIntervalMilliseconds);
        const auto requests = m_grabber->requests();
        QCOMPARE(requests.at(0).thread, requests.at(1).thread);
        view.stop();
        const int afterStop = m_grabber->grabs.load();
        QTest::qWait(100);
        QCOMPARE(m_grabber->grabs.load(), afterStop);
    }

    void failedCaptureLeavesTheSpinnerStill()
    {
        m_grabber->failure = true;
        ScreenCapturePreviewView view;
        view.resize(100, 100);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScreenCaptureHelper: ")));
        // The failure is logged on the capture thread, which then hands the empty picture and
        // the spinner's stop to the view.
        const testsupport::LogWatch failed(QStringLiteral("ScreenCaptureHelper: "));
        view.start();
        QVERIFY(view.isSpinning());
        QTRY_VERIFY(failed.seen());
        QTRY_VERIFY(!view.isSpinning());
        QCOMPARE(m_grabber->grabs.load(), 1);
        QVERIFY(view.image().isNull());
        const QImage first = view.grab().toImage();
        QTest::qWait(250);
        QCOMPARE(view.grab().toImage(), first);
        view.stop();
    }

    void windowShowsAndClosesThePreview()
    {
        QWidget window;
        auto* view = new ScreenCapturePreviewView(&window);
        view->setGeometry(10, 10, 160, 100);
        window.show();
        QTRY_VERIFY(view->isStarted());
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        window.close();
        QTRY_VERIFY(!view->isStarted());
        window.show();
        QTRY_VERIFY(view->isStarted());
        QTRY_COMPARE(m_grabber->grabs.load(), 2);
    }

    void disposingStopsThePreviewAndItsWindowWatch()
    {
        QWidget window;
        const QPointer<ScreenCapturePreviewView> view = new ScreenCapturePreviewView(&window);
        window.show();
        QTRY_VERIFY(view->isStarted());
        DisposeCenter::sharedCenter().dispose(view);
        QVERIFY(!view->isStarted());
        window.close();
        window.show();
        // The window's return does not start it again before it goes.
        QTRY_VERIFY(view.isNull() || view->isStarted());
        QVERIFY(view.isNull());
    }

    void destroyingARunningPreviewStopsIt()
    {
        m_grabber->holdGrabs = true;
        auto view = std::make_unique<ScreenCapturePreviewView>();
        const auto letGo = qScopeGuard([this]() {
            m_grabber->holdGrabs = false;
            m_grabber->release(100);
        });
        view->start();
        QTRY_COMPARE(m_grabber->grabs.load(), 1);
        m_grabber->holdGrabs = false;
        m_grabber->release();
        view.reset();
        QTest::qWait(20);
    }

private:
    std::shared_ptr<FakeGrabber> m_grabber;
};

LORVENDALE_TEST_MAIN(ScreenCapturePreviewTest)
#include "tst_screencapturepreview.moc"
