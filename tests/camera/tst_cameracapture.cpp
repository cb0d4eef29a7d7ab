#include "support/TestEnvironment.h"

#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/Day.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/camera/CameraCaptureManager.h"
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include "MacOS/collectors/camera/DaemonCameraImageDataCollector.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/CameraSystem.h"

#include "FakeCameraSystem.h"

#include <QScopeGuard>
#include <QtTest>


// The shared camera session, its previews and the camera-image collector.
class CameraCaptureTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<cameratest::FakeCameraSystem> m_cameras;

    CameraCaptureManager* manager() const { return CameraCaptureManager::sharedInstance(); }

private Q_SLOTS:
    void init()
    {
        m_cameras = std::make_shared<cameratest::FakeCameraSystem>();
        m_cameras->devices = {{QStringLiteral("front"), QStringLiteral("Front camera")}, {QStringLiteral("usb"), QStringLiteral("USB camera")}};
        appkit::CameraSystem::replaceShared(m_cameras);
    }

    void cleanup()
    {
        if (CameraCaptureManager* current = manager()) {
            current->dispose();
            delete current;
        }
        appkit::CameraSystem::replaceShared(nullptr);
    }

    void twoPreviewsShareOneSession()
    {
        QVERIFY(manager()->hasCamera());
        CameraPreviewView first;
        CameraPreviewView second;
        first.start();
        second.start();
        QTRY_COMPARE(manager()->state(), int(CameraCaptureManager::Opened));
        QCOMPARE(m_cameras->opened, 1);
        QCOMPARE(m_cameras->running.size(), 1);

        m_cameras->sendFrame(Qt::red);
        QTRY_VERIFY(first.hasImage() && second.hasImage());
        QCOMPARE(first.copyImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(second.copyImage().pixelColor(0, 0), QColor(Qt::red));

        first.stop();
        QVERIFY(!first.hasImage());
        QTest::qWait(0);
        QCOMPARE(manager()->state(), int(CameraCaptureManager::Opened));
        QCOMPARE(m_cameras->running.size(), 1);
        second.stop();
        QTRY_COMPARE(manager()->state(), int(CameraCaptureManager::Closed));
        QVERIFY(m_cameras->running.isEmpty());
    }

    void aFrameOnItsWayToAnObserverThatLeftIsDropped()
    {
        CameraPreviewView preview;
        preview.start();
        QTRY_COMPARE(m_cameras->running.size(), 1);
        m_cameras->sendFrame(Qt::green);
        preview.stop();
        QTest::qWait(0);
        QVERIFY(!preview.hasImage());
    }

    void aMirroredPreviewShowsAndCopiesThePictureFlipped_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("plain") << false;
        QTest::newRow("mirrored") << true;
    }

    void aMirroredPreviewShowsAndCopiesThePictureFlipped()
    {
        QFETCH(bool, mirrored);
        CameraPreviewView preview;
        preview.resize(80, 40);
        preview.setMirrored(mirrored);
        preview.start();
        QTRY_COMPARE(m_cameras->running.size(), 1);
        m_cameras->sendFrame(Qt::red, Qt::blue);
        QTRY_VERIFY(preview.hasImage());
        const QColor left = mirrored ? QColor(Qt::blue) : QColor(Qt::red);
        QCOMPARE(preview.copyImage().pixelColor(0, 0), left);
        const QImage shown = preview.grab().toImage();
        // The frame is not scaled up: it stands in the middle of the view.
        QCOMPARE(shown.pixelColor(37, 19), left);
        preview.stop();
    }

    void anotherCameraReplacesThePictureWithoutStoppingThePreview()
    {
        CameraPreviewView preview;
        preview.start();
        QTRY_COMPARE(m_cameras->running.size(), 1);
        preview.setPreferredDeviceID(QStringLiteral("usb"));
        QCOMPARE(m_cameras->running.size(), 1);
        QCOMPARE(m_cameras->running.first()->device.uniqueID, QStringLiteral("usb"));
        QCOMPARE(m_cameras->opened, 2);
        QVERIFY(preview.isStarted());
        preview.stop();
    }

    void withoutACameraThePreviewSaysSoInsteadOfWaiting()
    {
        m_cameras->devices.clear();
        manager()->checkForCamera();
        QVERIFY(!manager()->hasCamera());
        CameraPreviewView preview;
        preview.resize(200, 100);
        preview.start();
        QTRY_COMPARE(manager()->errorMessage(), QStringLiteral("No Video Input Device found."));
        QVERIFY(preview.message().isEmpty()); // still waiting
        preview.detectTimer();
        QCOMPARE(preview.message(), QStringLiteral("No Video Input Device found."));
        const QImage shown = preview.grab().toImage();
        bool white = false;
        for (int x = 0; x < shown.width() && !white; ++x)
            white = shown.pixelColor(x, shown.height() / 2).lightness() > 200;
        QVERIFY2(white, "the message is drawn in white");
        // A late frame still shows.
        preview.capturedImage(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(preview.message().isEmpty());
        preview.stop();
    }

    // A camera that is listed but cannot be used: the preview says so in the program's words,
    // and what the media library said goes to the log only.
    void aCameraThatCannotStartIsToldInTheProgramsWords_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("no session") << true << QStringLiteral("Unable to open the video device.");
        QTest::newRow("a session that does not start") << false << QStringLiteral("Device couldn't be opened.");
    }
    void aCameraThatCannotStartIsToldInTheProgramsWords()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        const QString libraryWords = QStringLiteral("Could not open device '/dev/video0' for reading and writing.");
        m_cameras->refusesSessions = refused;
        m_cameras->startFailure = refused ? QString() : libraryWords;
        const auto restore = qScopeGuard([this] {
            m_cameras->refusesSessions = false;
            m_cameras->startFailure.clear();
        });
        CameraPreviewView preview;
        preview.resize(200, 100);
        preview.start();
        QTRY_COMPARE(manager()->errorMessage(), message);
        preview.detectTimer();
        QCOMPARE(preview.message(), message);
        preview.stop();
    }

    void theMachinesCamerasAnswerWithoutHanging()
    {
        // The machine's own camera system: on a machine without a camera the preview says so.
        appkit::CameraSystem::replaceShared(nullptr);
        CameraCaptureManager* withFakes = manager();
        withFakes->dispose();
        delete withFakes;
        CameraPreviewView preview;
        preview.start();
        QTRY_COMPARE(manager()->state(), int(CameraCaptureManager::Opened));
        if (manager()->hasCamera())
            QSKIP("this machine has a camera");
        preview.detectTimer();
        QCOMPARE(preview.message(), QStringLiteral("No Video Input Device found."));
        preview.stop();
    }
};

// The collector of the camera-image kind, storing the agent's pictures.
class CameraImageCollectorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    int m_beeps = 0;

    static ConfigurationNode* node() { return ElementInfo::elementInfoForElementId(QStringLiteral("CameraImage"))->configuration(); }
    DaemonDataCollector* collector() const { return m_manager->collectors().value(0); }

private Q_SLOTS:
    void initTestCase()
    {
        collectortest::useCollectors<DaemonCameraImageDataCollector>({QStringLiteral("CameraImage")});
    }

    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_manager->start();
        m_beeps = 0;
        appkit::setBeepHandler([this] { ++m_beeps; });
        node()->setValue(QVariant(), DaemonCameraImageDataCollector::lastCaptureKey);
    }

    void cleanup()
    {
        appkit::setBeepHandler({});
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    void picturesGoToTheEndOfToday()
    {
        QVERIFY(qobject_cast<DaemonCameraImageDataCollector*>(collector()));
        collector()->menuBarMessage(QStringLiteral("CapturedData"), collectortest::pictureData(Qt::red));
        collector()->menuBarMessage(QStringLiteral("CapturedData"), collectortest::pictureData(Qt::green));
        QCOMPARE(m_beeps, 0);
        QVERIFY(node()->value(DaemonCameraImageDataCollector::lastCaptureKey).toDateTime().isValid());
        m_fixture->reopen();
        Day* today = m_fixture->diary()->dayWithDate(DateAdditions::currentDiaryDate(), false);
        QVERIFY(today);
        const QList<CameraImageElementItem*> items = today->cameraImageElement()->sortedItems();
        QCOMPARE(items.size(), 2);
        QVERIFY(items.first()->index() < items.last()->index());
    }

    void aPictureThatCannotBeStoredLeavesTheLastCaptureAlone()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error importing camera picture \\(9 bytes\\) into database: .+")));
        collector()->menuBarMessage(QStringLiteral("CapturedData"), QByteArray("no images"));
        QCOMPARE(m_beeps, 1);
        QVERIFY(!node()->value(DaemonCameraImageDataCollector::lastCaptureKey).isValid());
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(ContextAdditions::fetchObjectsOf<CameraImageElementItem>(m_fixture->context(), {}).isEmpty());
    }
};

int main(int argc, char** argv)
{
    testsupport::isolateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CameraCaptureTest capture;
    CameraImageCollectorTest collector;
    return QTest::qExec(&capture, argc, argv) | QTest::qExec(&collector, argc, argv);
}

#include "tst_cameracapture.moc"
