#include "support/TestEnvironment.h"
#include "support/WindowManager.h"

#include "CaptureFakes.h"

#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "platform/appkit/ScreenGrabber.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QColor red(220, 30, 30);
const QColor blue(30, 30, 220);
const QColor green(30, 200, 30);
const QColor yellow(230, 220, 20);

bool isAbout(const QColor& colour, const QColor& expected, int tolerance = 40)
{
    return qAbs(colour.red() - expected.red()) <= tolerance && qAbs(colour.green() - expected.green()) <= tolerance
        && qAbs(colour.blue() - expected.blue()) <= tolerance;
}

// Pixels of the picture that look like the colour.
int countLike(const QImage& picture, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += isAbout(picture.pixelColor(x, y), colour, 30) ? 1 : 0;
    }
    return count;
}

class OwnWindow final : public QWidget {
public:
    OwnWindow() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), green); }
};

// Checks, at the moment of the grab, that the flash really covers the screen: a picture that
// leaves nothing out shows it.
class FlashWitness final : public appkit::ScreenGrabber {
public:
    explicit FlashWitness(std::shared_ptr<appkit::ScreenGrabber> inner) : m_inner(std::move(inner)) {}

    void prepare() override { m_inner->prepare(); }

    QImage grab(const QRect& rect, const appkit::WindowOwners& leftOut, foundation::Error* error) override
    {
        flashUp = capturetest::flashIsUp();
        if (flashUp) {
            // The flash is drawn once the event loop has run: until the screen shows it.
            const bool shown = QTest::qWaitFor(
                [&] {
                    const QImage naive = m_inner->grab(rect, appkit::WindowOwners{{}, false}, nullptr);
                    whiteOnScreen = naive.isNull() ? 0.0 : double(countLike(naive, Qt::white)) / double(naive.width() * naive.height());
                    return whiteOnScreen > 0.9;
                },
                10000);
            if (!shown)
                qWarning("the screen did not show the flash");
        }
        return m_inner->grab(rect, leftOut, error);
    }

    bool flashUp = false;
    double whiteOnScreen = 0.0;

private:
    std::shared_ptr<appkit::ScreenGrabber> m_inner;
};

} // namespace

// Real captures through the X server: other programs' windows of known colours, a window of a
// process named like the main program and one of this process on top of them.
class ScreenCaptureX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (the test runs under xvfb-run)");
        m_machineGrabber = appkit::ScreenGrabber::shared();
        // The program keeps window contents from its first capture on; do it before any window
        // exists, as a running program would have.
        m_machineGrabber->prepare();
        appkit::SoundLibrary::setBackend(std::make_shared<capturetest::RecordingSoundBackend>());
        QVERIFY(m_names.isValid());
        QVERIFY(QFile::link(QStringLiteral(CAPTURE_WINDOW), m_names.filePath(QStringLiteral("Lorvendale"))));
        QVERIFY(QFile::link(QStringLiteral(CAPTURE_WINDOW), m_names.filePath(QStringLiteral("OtherProgram"))));
    }

    void cleanup()
    {
        m_ownWindow.reset();
        for (const auto& process : m_processes) {
            process->closeWriteChannel();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished();
            }
        }
        m_processes.clear();
        m_windowManager.reset();
        appkit::ScreenGrabber::setShared(nullptr);
    }

    void captureLeavesOutTheProgramsWindowsAndTheFlash_data()
    {
        QTest::addColumn<bool>("withWindowManager");
        QTest::newRow("bare X server") << false;
        QTest::newRow("openbox") << true;
    }

    void captureLeavesOutTheProgramsWindowsAndTheFlash()
    {
        QFETCH(bool, withWindowManager);
        if (withWindowManager)
            startWindowManager();

        showWindowOf(QStringLiteral("OtherProgram"), QRect(100, 100, 400, 300), red);
        showWindowOf(QStringLiteral("Lorvendale"), QRect(150, 150, 120, 120), blue);
        m_ownWindow = std::make_unique<OwnWindow>();
        m_ownWindow->setGeometry(320, 150, 120, 120);
        m_ownWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ownWindow.get()));
        // Drawn on the screen before another window goes above it.
        QTRY_VERIFY(isAbout(m_machineGrabber->grab(QRect(430, 260, 1, 1), appkit::WindowOwners{{}, false}, nullptr).pixelColor(0, 0), green));
        showWindowOf(QStringLiteral("OtherProgram"), QRect(350, 180, 40, 40), yellow);

        // What the screen shows: the program's windows in front.
        const QImage seen = m_machineGrabber->grab(QRect(100, 100, 400, 300), appkit::WindowOwners{{}, false}, nullptr);
        QVERIFY(isAbout(seen.pixelColor(110, 110), blue));
        QVERIFY(isAbout(seen.pixelColor(230, 150), green));

        auto witness = std::make_shared<FlashWitness>(m_machineGrabber);
        appkit::ScreenGrabber::setShared(witness);
        for (const bool flash : {true, false}) {
            foundation::Error error;
            const QByteArray data = ScreenCaptureHelper::captureScreenInRect(QRectF(100, 100, 400, 300), flash, &error);
            QVERIFY2(!data.isEmpty(), qPrintable(error.description()));
            const QImage picture = QImage::fromData(data, "JPEG");
            QCOMPARE(picture.size(), QSize(400, 300));

            QCOMPARE(witness->flashUp, flash);
            if (flash)
                QVERIFY2(witness->whiteOnScreen > 0.9, qPrintable(QString::number(witness->whiteOnScreen)));

            // Behind the main program's window and this process's window lies the other program's.
            QVERIFY2(isAbout(picture.pixelColor(110, 110), red), qPrintable(picture.pixelColor(110, 110).name()));
            QVERIFY2(isAbout(picture.pixelColor(230, 160), red), qPrintable(picture.pixelColor(230, 160).name()));
            // Another program's window above the program's own stays.
            QVERIFY2(isAbout(picture.pixelColor(270, 100), yellow), qPrintable(picture.pixelColor(270, 100).name()));
            QCOMPARE(countLike(picture, blue), 0);
            QCOMPARE(countLike(picture, green), 0);
            QCOMPARE(countLike(picture, Qt::white), 0);
            QVERIFY(countLike(picture, red) > 400 * 300 - 40 * 40 - 2000);
            // The flash goes at the latest when its time is up, on a later turn of the event loop.
            QTRY_VERIFY(!capturetest::flashIsUp());
        }
    }

    void rectangleAwayFromTheProgramsWindowsIsTheScreen()
    {
        showWindowOf(QStringLiteral("OtherProgram"), QRect(600, 400, 200, 100), yellow);
        const QByteArray data = ScreenCaptureHelper::captureScreenInRect(QRectF(620, 420, 100, 50), false);
        const QImage picture = QImage::fromData(data, "JPEG");
        QCOMPARE(picture.size(), QSize(100, 50));
        QVERIFY(countLike(picture, yellow) > 100 * 50 - 200);

        const QImage screen = QImage::fromData(ScreenCaptureHelper::captureScreenHidingDiaryWindows(false), "JPEG");
        QCOMPARE(screen.size(), QGuiApplication::primaryScreen()->geometry().size());
        QVERIFY(isAbout(screen.pixelColor(700, 450), yellow));
    }

    void rectangleOutsideTheScreenGivesNothing()
    {
        foundation::Error error;
        QVERIFY(ScreenCaptureHelper::captureScreenInRect(QRectF(5000, 5000, 10, 10), false, &error).isEmpty());
        QCOMPARE(error.errorForKey(foundation::ErrorKey::UnderlyingError).code(), qint64(appkit::ScreenGrabber::NothingToCapture));
    }

private:
    void startWindowManager()
    {
        if (!testsupport::WindowManager::isInstalled())
            QSKIP("openbox is not installed");
        m_windowManager = std::make_unique<testsupport::WindowManager>();
        QVERIFY(m_windowManager->isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::WindowManager::answers(), 20000);
    }

    void showWindowOf(const QString& processName, const QRect& frame, const QColor& colour)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(m_names.filePath(processName), {QString::number(frame.x()), QString::number(frame.y()),
            QString::number(frame.width()), QString::number(frame.height()), colour.name()});
        QVERIFY(process->waitForStarted());
        const QDeadlineTimer deadline(10000);
        while (!process->canReadLine() && !deadline.hasExpired())
            process->waitForReadyRead(100);
        QCOMPARE(process->readLine().trimmed(), QByteArray("shown"));
        m_processes.push_back(std::move(process));
    }

    QTemporaryDir m_names;
    std::shared_ptr<appkit::ScreenGrabber> m_machineGrabber;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<OwnWindow> m_ownWindow;
};

LORVENDALE_TEST_MAIN(ScreenCaptureX11Test)
#include "tst_screencapture_x11.moc"
