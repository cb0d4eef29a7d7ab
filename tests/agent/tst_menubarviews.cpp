#include "camera/FakeCameraSystem.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/ItemTimes.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/agent/StatusItemDelegate.h"
#include "MacOS/agent/menubar/CameraImageMenuBarViewController.h"
#include "MacOS/agent/menubar/FeelingMenuBarViewController.h"
#include "MacOS/agent/menubar/MenuBarView.h"
#include "MacOS/agent/menubar/MenuBarViewClasses.h"
#include "MacOS/agent/menubar/ScreenCaptureMenuBarViewController.h"
#include "MacOS/agent/menubar/TextMenuBarViewController.h"
#include "MacOS/agent/statusitem/StatusItemController.h"
#include "MacOS/collectors/camera/CameraCaptureManager.h"
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/days/DayTimeDetector.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"
#include "MacOS/daypage/feeling/FeelingValueButtonCell.h"
#include "MacOS/daypage/feeling/FeelingValueMatrix.h"
#include "MacOS/shell/controls/AutoArrangeSegmentedControl.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/process/ProgramNotifications.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

class NoDelegate : public StatusItemDelegate {
public:
    void statusItemClickedQuitMenu() override {}
    void statusItemClickedPreferencesMenu() override {}
    void statusItemClickedDiaryMenu() override {}
};

QByteArray pictureData()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return buffer.data();
}

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), Qt::UTC);
}

} // namespace

// The views of the text, feeling and screen-capture kinds in the status menu, on a clock and a
// bus of the test's own.
class MenuBarViewsTest : public QObject {
    Q_OBJECT

private:
    QDateTime m_now = at(10, 12);
    std::unique_ptr<CurrentDayDetector> m_dayDetector;
    QList<QVariantMap> m_messages;
    QList<QString> m_posted;
    QList<QStringList> m_launched;
    bool m_mainProgramRunning = false;
    bool m_launchWorks = true;
    QList<QRectF> m_captured;
    QByteArray m_captureResult;
    int m_beeps = 0;
    std::shared_ptr<cameratest::FakeCameraSystem> m_cameras;

    static ElementConfigurationNode* configurationOf(const QString& elementId)
    {
        return ElementInfo::elementInfoForElementId(elementId)->configuration();
    }

    static void clear(const QString& elementId, const QStringList& keys)
    {
        for (const QString& key : keys)
            configurationOf(elementId)->setValue(QVariant(), key);
    }

    template <class Controller>
    static std::unique_ptr<Controller> make(const QString& elementId)
    {
        return std::make_unique<Controller>(ElementInfo::elementInfoForElementId(elementId));
    }

    static void save(QWidget* view, const QString& name)
    {
        const QString folder = QDir(QStringLiteral(LORVENDALE_TEST_OUTPUT)).filePath(QStringLiteral("menubarviews"));
        QDir().mkpath(folder);
        QVERIFY(view->grab().save(QDir(folder).filePath(name)));
    }

    // Moves the clock on, as the system would, and lets the day detector look.
    void setNow(const QDateTime& now)
    {
        m_now = now;
        m_dayDetector->check();
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerMenuBarViewClasses(foundation::ClassRegistry::shared());
        MenuBarEnvironment& environment = MenuBarEnvironment::current();
        environment.clock = DiaryClock([this] { return m_now; });
        m_dayDetector = std::make_unique<CurrentDayDetector>(environment.clock);
        environment.dayDetector = m_dayDetector.get();
        environment.postMenuBarMessage = [this](const QVariantMap& userInfo) { m_messages.append(userInfo); };
        environment.captureScreen = [this](const QRectF& rect, foundation::Error* error) {
            m_captured.append(rect);
            if (m_captureResult.isEmpty() && error)
                *error = foundation::Error(QStringLiteral("test"), 1, {});
            return m_captureResult;
        };
        environment.mainProgram.isRunning = [this] { return m_mainProgramRunning; };
        environment.mainProgram.launch = [this](const QStringList& arguments, QString*) {
            m_launched.append(arguments);
            return m_launchWorks;
        };
        environment.mainProgram.postNotification = [this](const QString& name) { m_posted.append(name); };
        appkit::setBeepHandler([this] { ++m_beeps; });
        CaptureDisplays::setSource([] {
            return QList<CaptureDisplay>{{7, QRect(0, 0, 1280, 800), true}};
        });
    }

    void cleanupTestCase()
    {
        CaptureDisplays::setSource({});
        appkit::setBeepHandler({});
    }

    void init()
    {
        setNow(at(10, 12));
        m_messages.clear();
        m_posted.clear();
        m_launched.clear();
        m_captured.clear();
        m_captureResult.clear();
        m_beeps = 0;
        m_mainProgramRunning = false;
        // The agent holds the diary unless a test says otherwise.
        MenuBarEnvironment::current().diaryHeldHere = true;
        m_launchWorks = true;
        clear(QStringLiteral("Feeling"), {QStringLiteral("LastSpecifyDate"), QStringLiteral("LastSpecifyValue")});
        clear(QStringLiteral("Text"), {TextMenuBarViewController::remindKey, TextMenuBarViewController::remindTimeIntervalKey,
                                       TextMenuBarViewController::dateOfLastKnownTextKey});
        clear(QStringLiteral("ScreenCapture"), {ScreenCaptureMenuBarViewController::lastCaptureKey, ScreenCaptureMenuBarViewController::screenNumberKey});
        clear(QStringLiteral("CameraImage"), {CameraImageMenuBarViewController::lastCaptureKey});
        m_cameras = std::make_shared<cameratest::FakeCameraSystem>();
        appkit::CameraSystem::replaceShared(m_cameras);
    }

    void cleanup()
    {
        if (CameraCaptureManager* manager = CameraCaptureManager::sharedInstance()) {
            manager->dispose();
            delete manager;
        }
        appkit::CameraSystem::replaceShared(nullptr);
    }

    // Camera.

    void theCameraViewWaitsWhileACameraIsThere_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QVariant>("lastCapture");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("no camera") << false << QVariant() << false;
        QTest::newRow("camera, no picture") << true << QVariant() << true;
        QTest::newRow("camera, picture today") << true << QVariant(at(10, 9)) << false;
        QTest::newRow("camera, picture yesterday") << true << QVariant(at(9, 22)) << true;
    }

    void theCameraViewWaitsWhileACameraIsThere()
    {
        QFETCH(bool, camera);
        QFETCH(QVariant, lastCapture);
        QFETCH(bool, highlighted);
        if (camera)
            m_cameras->devices = {{QStringLiteral("front"), QStringLiteral("Front camera")}};
        configurationOf(QStringLiteral("CameraImage"))->setValue(lastCapture, CameraImageMenuBarViewController::lastCaptureKey);
        auto controller = make<CameraImageMenuBarViewController>(QStringLiteral("CameraImage"));
        QCOMPARE(controller->highlighted(), highlighted);
    }

    void aPictureIsTakenOnceAFrameHasCome()
    {
        m_cameras->devices = {{QStringLiteral("front"), QStringLiteral("Front camera")}};
        auto controller = make<CameraImageMenuBarViewController>(QStringLiteral("CameraImage"));
        QVERIFY(controller->highlighted());
        QWidget* view = controller->view();
        view->show();
        QVERIFY(!controller->captureButton()->isEnabled());
        QTRY_VERIFY(!m_cameras->running.isEmpty());
        m_cameras->sendFrame(Qt::red, Qt::blue);
        QTRY_VERIFY(controller->captureButton()->isEnabled());
        QSignalSpy closing(controller.get(), &MenuBarViewController::menuCloseRequested);
        QTest::mouseClick(controller->captureButton(), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        const QVariantMap message = m_messages.first();
        QCOMPARE(message.value(MenuBarMessage::elementIdKey).toString(), QStringLiteral("CameraImage"));
        QCOMPARE(message.value(MenuBarMessage::messageKey).toString(), MenuBarMessage::capturedDataMessage);
        QImage picture;
        QVERIFY(picture.loadFromData(message.value(MenuBarMessage::objectKey).toByteArray(), "JPEG"));
        QCOMPARE(picture.size(), QSize(8, 4));
        QVERIFY(MenuBarMessage::fromUserInfo(message));
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(m_beeps, 0);
        view->hide();

        // The collector notes the picture; the day waits again after midnight.
        configurationOf(QStringLiteral("CameraImage"))->setValue(m_now, CameraImageMenuBarViewController::lastCaptureKey);
        QVERIFY(!controller->highlighted());
        setNow(at(11, 0, 0, 5));
        QVERIFY(controller->highlighted());
    }

    void aPictureWithoutAFrameOnlyBeeps()
    {
        m_cameras->devices = {{QStringLiteral("front"), QStringLiteral("Front camera")}};
        auto controller = make<CameraImageMenuBarViewController>(QStringLiteral("CameraImage"));
        controller->view();
        controller->capture();
        QCOMPARE(m_beeps, 1);
        QVERIFY(m_messages.isEmpty());
    }

    void aMessageCarriesOnlyTheKeysGiven_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QStringList>("keys");
        const QString id = MenuBarMessage::elementIdKey;
        QTest::newRow("neither") << QString() << QVariant() << QStringList{id};
        QTest::newRow("name only") << QStringLiteral("FeelingValue") << QVariant() << QStringList{id, MenuBarMessage::messageKey};
        QTest::newRow("both") << QStringLiteral("FeelingValue") << QVariant(1) << QStringList{id, MenuBarMessage::messageKey, MenuBarMessage::objectKey};
    }

    void aMessageCarriesOnlyTheKeysGiven()
    {
        QFETCH(QString, message);
        QFETCH(QVariant, object);
        QFETCH(QStringList, keys);
        auto controller = make<FeelingMenuBarViewController>(QStringLiteral("Feeling"));
        controller->postMessage(message, object);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().keys(), keys);
        QCOMPARE(m_messages.first().value(MenuBarMessage::elementIdKey).toString(), QStringLiteral("Feeling"));
    }

    // Feeling.

    void aFreshDayWaitsForTheFeeling()
    {
        auto controller = make<FeelingMenuBarViewController>(QStringLiteral("Feeling"));
        controller->view();
        QVERIFY(controller->highlighted());
        QVERIFY(!controller->matrix()->selectedTag());
    }

    void aChosenFaceIsSentAndShownOnceRecorded()
    {
        auto controller = make<FeelingMenuBarViewController>(QStringLiteral("Feeling"));
        controller->view()->resize(controller->view()->sizeHint());
        QSignalSpy closing(controller.get(), &MenuBarViewController::menuCloseRequested);
        QTest::mouseClick(controller->matrix()->cellWithTag(1), Qt::LeftButton);
        QTRY_COMPARE(m_messages.size(), 1);
        const QVariantMap message = m_messages.first();
        QCOMPARE(message.value(MenuBarMessage::elementIdKey).toString(), QStringLiteral("Feeling"));
        QCOMPARE(message.value(MenuBarMessage::messageKey).toString(), MenuBarMessage::feelingValueMessage);
        QCOMPARE(message.value(MenuBarMessage::objectKey).toLongLong(), 1);
        // What the holder's collector takes.
        QVERIFY(MenuBarMessage::fromUserInfo(message));
        QTRY_COMPARE(closing.size(), 1);

        // The collector records it.
        configurationOf(QStringLiteral("Feeling"))->setValue(at(10, 0), QStringLiteral("LastSpecifyDate"));
        configurationOf(QStringLiteral("Feeling"))->setValue(1, QStringLiteral("LastSpecifyValue"));
        QVERIFY(!controller->highlighted());
        QCOMPARE(controller->matrix()->selectedTag(), 1);
        QVERIFY(controller->matrix()->cellWithTag(1)->isChecked());
        save(controller->view(), QStringLiteral("feeling-good.png"));

        // At midnight the day waits again, with no face chosen.
        setNow(at(11, 0, 0, 5));
        QVERIFY(controller->highlighted());
        QVERIFY(!controller->matrix()->selectedTag());
    }

    void aFeelingOfAnEarlierDayIsNotToday_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("with value") << QVariant(2);
        QTest::newRow("without value") << QVariant();
    }

    void aFeelingOfAnEarlierDayIsNotToday()
    {
        QFETCH(QVariant, value);
        configurationOf(QStringLiteral("Feeling"))->setValue(at(9, 0), QStringLiteral("LastSpecifyDate"));
        configurationOf(QStringLiteral("Feeling"))->setValue(value, QStringLiteral("LastSpecifyValue"));
        auto controller = make<FeelingMenuBarViewController>(QStringLiteral("Feeling"));
        controller->view();
        QVERIFY(controller->highlighted());
        QVERIFY(!controller->matrix()->selectedTag());
    }

    void theFacesShowTheChoice()
    {
        FeelingValueMatrix matrix;
        matrix.resize(matrix.sizeHint());
        matrix.selectCellWithTag(-1);
        const QImage image = matrix.grab().toImage();
        save(&matrix, QStringLiteral("faces.png"));
        // The chosen face is in colour at full strength, the others faint and grey.
        const auto saturationAt = [&image](const FeelingValueButtonCell* cell) {
            return image.pixelColor(cell->geometry().center() + QPoint(0, -cell->height() / 5)).hsvSaturation();
        };
        QVERIFY(saturationAt(matrix.cellWithTag(-1)) > 100);
        QVERIFY(saturationAt(matrix.cellWithTag(2)) < 30);
        FeelingValueButtonCell odd(5);
        QCOMPARE(odd.activeImage(), matrix.cellWithTag(0)->activeImage());
    }

    // Text reminder.

    void theReminderComesAtItsTime_data()
    {
        QTest::addColumn<QVariant>("remind");
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<QVariant>("lastKnownText");
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<bool>("reminds");
        // What the view says before and after the reminder's time.
        QTest::addColumn<QString>("saysBefore");
        QTest::addColumn<QString>("saysAfter");
        const auto remindsAt = [](int hour, int minute) {
            return QStringLiteral("You will be reminded at %1 to write today's entry.").arg(ItemTimes::shortTime(QTime(hour, minute)));
        };
        const QString notYet = QStringLiteral("You have not written today's entry yet.");
        const QString written = QStringLiteral("Today's entry is written.");
        const QString empty = QStringLiteral("Today's entry is still empty.");
        QTest::newRow("nothing set") << QVariant() << QVariant() << QVariant() << at(10, 14, 59, 59) << at(10, 15, 0, 1) << true << remindsAt(15, 0) << notYet;
        QTest::newRow("at 09:30") << QVariant() << QVariant(9.5 * 3600) << QVariant() << at(10, 9, 29) << at(10, 9, 30, 1) << true << remindsAt(9, 30)
                                  << notYet;
        QTest::newRow("reminding off") << QVariant(false) << QVariant() << QVariant() << at(10, 14) << at(10, 16) << false << empty << empty;
        QTest::newRow("written today") << QVariant() << QVariant() << QVariant(at(10, 0)) << at(10, 14) << at(10, 16) << false << written << written;
        QTest::newRow("written yesterday") << QVariant() << QVariant() << QVariant(at(9, 0)) << at(10, 14) << at(10, 16) << true << remindsAt(15, 0)
                                           << notYet;
    }

    void theReminderComesAtItsTime()
    {
        QFETCH(QVariant, remind);
        QFETCH(QVariant, interval);
        QFETCH(QVariant, lastKnownText);
        QFETCH(QDateTime, before);
        QFETCH(QDateTime, after);
        QFETCH(bool, reminds);
        QFETCH(QString, saysBefore);
        QFETCH(QString, saysAfter);
        ElementConfigurationNode* text = configurationOf(QStringLiteral("Text"));
        text->setValue(remind, TextMenuBarViewController::remindKey);
        text->setValue(interval, TextMenuBarViewController::remindTimeIntervalKey);
        text->setValue(lastKnownText, TextMenuBarViewController::dateOfLastKnownTextKey);
        setNow(before);
        auto controller = make<TextMenuBarViewController>(QStringLiteral("Text"));
        controller->view();
        QVERIFY(!controller->highlighted());
        QCOMPARE(controller->descriptionText(), saysBefore);
        QVERIFY(controller->timeDetector()->isWaiting() || !reminds);
        // The detector's own turn, as its timer takes it.
        setNow(after);
        controller->timeDetector()->timer();
        QCOMPARE(controller->highlighted(), reminds);
        QCOMPARE(controller->descriptionText(), saysAfter);
    }

    void writingTheTextEndsTheReminderAndTheBadge()
    {
        setNow(at(10, 16));
        QVariantList layout{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Text")}}};
        ElementInfo::elementsConfiguration()->setValue(layout, ElementInfo::defaultElementsKey);
        NoDelegate delegate;
        StatusItemController item(&delegate, false);
        QCOMPARE(item.highlightedCount(), 1);
        auto* reminder = qobject_cast<TextMenuBarViewController*>(item.menuBars().first());
        QVERIFY(reminder);
        save(reminder->view(), QStringLiteral("text-reminder.png"));
        // The main program's text view notes today's text.
        configurationOf(QStringLiteral("Text"))->setValue(at(10, 0), TextMenuBarViewController::dateOfLastKnownTextKey);
        QCOMPARE(item.highlightedCount(), 0);
        QVERIFY(!item.isBlinking());
        QCOMPARE(reminder->descriptionText(), QStringLiteral("Today's entry is written."));
        QCOMPARE(reminder->openButton()->text(), QStringLiteral("Open Today's Entry…"));
        // After midnight yesterday's text is not today's.
        setNow(at(11, 0, 0, 5));
        reminder->timeDetector()->timer();
        QCOMPARE(reminder->descriptionText(), QStringLiteral("You will be reminded at %1 to write today's entry.")
                                                   .arg(ItemTimes::shortTime(QTime(15, 0))));
        QCOMPARE(reminder->openButton()->text(), QStringLiteral("Write Today's Entry…"));
        QCOMPARE(item.highlightedCount(), 0);
        setNow(at(10, 16));
        reminder->timeDetector()->timer();
        // Changing the time moves the reminder at once.
        configurationOf(QStringLiteral("Text"))->setValue(QVariant(), TextMenuBarViewController::dateOfLastKnownTextKey);
        QCOMPARE(item.highlightedCount(), 1);
        configurationOf(QStringLiteral("Text"))->setValue(17 * 3600.0, TextMenuBarViewController::remindTimeIntervalKey);
        QCOMPARE(item.highlightedCount(), 0);
    }

    void theButtonOpensTodaysPage_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("launchWorks");
        QTest::newRow("main program running") << true << true;
        QTest::newRow("main program closed") << false << true;
        QTest::newRow("main program cannot start") << false << false;
    }

    void theButtonOpensTodaysPage()
    {
        QFETCH(bool, running);
        QFETCH(bool, launchWorks);
        m_mainProgramRunning = running;
        m_launchWorks = launchWorks;
        auto controller = make<TextMenuBarViewController>(QStringLiteral("Text"));
        controller->view();
        QSignalSpy closing(controller.get(), &MenuBarViewController::menuCloseRequested);
        QTest::mouseClick(controller->openButton(), Qt::LeftButton);
        if (running) {
            QCOMPARE(m_posted, QList<QString>{ProgramNotifications::showCurrentPage});
            QVERIFY(m_launched.isEmpty());
        } else {
            QVERIFY(m_posted.isEmpty());
            QCOMPARE(m_launched, (QList<QStringList>{{QStringLiteral("-entertextforcurrentday"), QStringLiteral("1")}}));
        }
        if (!launchWorks) {
            // The menu stays open.
            QCoreApplication::processEvents();
            QCOMPARE(closing.size(), 0);
            return;
        }
        QTRY_COMPARE(closing.size(), 1);
    }

    // Screen capture.

    void aCaptureIsSentAndNoted()
    {
        auto controller = make<ScreenCaptureMenuBarViewController>(QStringLiteral("ScreenCapture"));
        QVERIFY(controller->highlighted());
        controller->view()->adjustSize();
        QSignalSpy closing(controller.get(), &MenuBarViewController::menuCloseRequested);
        m_captureResult = pictureData();
        QTest::mouseClick(controller->captureButton(), Qt::LeftButton);
        QTRY_COMPARE(m_messages.size(), 1);
        QCOMPARE(m_captured, QList<QRectF>{QRectF(0, 0, 1280, 800)});
        const QVariantMap message = m_messages.first();
        QCOMPARE(message.value(MenuBarMessage::elementIdKey).toString(), QStringLiteral("ScreenCapture"));
        QCOMPARE(message.value(MenuBarMessage::messageKey).toString(), MenuBarMessage::capturedDataMessage);
        QCOMPARE(message.value(MenuBarMessage::objectKey).toByteArray(), m_captureResult);
        QVERIFY(controller->captureButton()->isEnabled());
        QTRY_COMPARE(closing.size(), 1);
        // The day waits until the holder's collector has stored the capture and noted it.
        QVERIFY(!configurationOf(QStringLiteral("ScreenCapture"))->value(ScreenCaptureMenuBarViewController::lastCaptureKey).isValid());
        QVERIFY(controller->highlighted());
        configurationOf(QStringLiteral("ScreenCapture"))->setValue(m_now, ScreenCaptureMenuBarViewController::lastCaptureKey);
        QVERIFY(!controller->highlighted());
        // After midnight the day waits for its capture again.
        setNow(at(11, 0, 0, 5));
        QVERIFY(controller->highlighted());
    }

    void aFailedCaptureSendsNothing()
    {
        auto controller = make<ScreenCaptureMenuBarViewController>(QStringLiteral("ScreenCapture"));
        controller->view()->adjustSize();
        QSignalSpy closing(controller.get(), &MenuBarViewController::menuCloseRequested);
        QTest::mouseClick(controller->captureButton(), Qt::LeftButton);
        QVERIFY(!controller->captureButton()->isEnabled());
        QTRY_COMPARE(m_beeps, 1);
        QCOMPARE(m_captured.size(), 1);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!configurationOf(QStringLiteral("ScreenCapture"))->value(ScreenCaptureMenuBarViewController::lastCaptureKey).isValid());
        QVERIFY(controller->highlighted());
        QVERIFY(controller->captureButton()->isEnabled());
        QVERIFY(controller->progressIndicator()->isHidden());
        // The menu stays open for another try.
        QCoreApplication::processEvents();
        QCOMPARE(closing.size(), 0);
    }

    // What the menu sends is stored only by a program of this session that holds the diary:
    // this agent, or the main program. While neither does, nothing is sent and nothing shows
    // as taken.
    void whatNobodyStoresIsNotShownAsTaken_data()
    {
        QTest::addColumn<bool>("heldHere");
        QTest::addColumn<bool>("mainProgramRuns");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the agent holds the diary") << true << false << true;
        QTest::newRow("the main program runs") << false << true << true;
        QTest::newRow("nobody holds it") << false << false << false;
    }

    void whatNobodyStoresIsNotShownAsTaken()
    {
        QFETCH(bool, heldHere);
        QFETCH(bool, mainProgramRuns);
        QFETCH(bool, sent);
        MenuBarEnvironment::current().diaryHeldHere = heldHere;
        m_mainProgramRunning = mainProgramRuns;
        if (!sent)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no program holds the diary")));

        auto feeling = make<FeelingMenuBarViewController>(QStringLiteral("Feeling"));
        feeling->view()->resize(feeling->view()->sizeHint());
        QSignalSpy feelingClosing(feeling.get(), &MenuBarViewController::menuCloseRequested);
        QTest::mouseClick(feeling->matrix()->cellWithTag(2), Qt::LeftButton);
        QTRY_COMPARE(m_messages.size() + m_beeps, 1);
        QCOMPARE(m_messages.size(), sent ? 1 : 0);
        // The faces show what is recorded, and nothing is yet.
        QVERIFY(!feeling->matrix()->selectedTag());
        QVERIFY(feeling->highlighted());

        if (!sent)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no program holds the diary")));
        auto screen = make<ScreenCaptureMenuBarViewController>(QStringLiteral("ScreenCapture"));
        screen->view()->adjustSize();
        QSignalSpy screenClosing(screen.get(), &MenuBarViewController::menuCloseRequested);
        m_captureResult = pictureData();
        QTest::mouseClick(screen->captureButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->captureButton()->isEnabled());
        QCOMPARE(m_captured.size(), 1);
        QCOMPARE(m_messages.size(), sent ? 2 : 0);
        QCOMPARE(m_beeps, sent ? 0 : 2);
        QVERIFY(screen->highlighted());
        QVERIFY(!configurationOf(QStringLiteral("ScreenCapture"))->value(ScreenCaptureMenuBarViewController::lastCaptureKey).isValid());
        // Sent, the menu closes; refused, it stays open for the user to see.
        QTRY_COMPARE(feelingClosing.size() + screenClosing.size(), sent ? 2 : 0);
        QCoreApplication::processEvents();
        QCOMPARE(feelingClosing.size() + screenClosing.size(), sent ? 2 : 0);
    }

    void theDisplaysAreChosenBySide_data()
    {
        QTest::addColumn<QList<CaptureDisplay>>("displays");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("selected");
        const CaptureDisplay main{7, QRect(0, 0, 1280, 800), true};
        QTest::newRow("one display") << QList<CaptureDisplay>{main} << QVariant() << QStringList{QStringLiteral("Main Display")} << 0;
        QTest::newRow("left of the main one") << QList<CaptureDisplay>{main, {3, QRect(-1024, 0, 1024, 768), false}} << QVariant()
                                              << QStringList{QStringLiteral("Left"), QStringLiteral("Main Display")} << 1;
        QTest::newRow("right, stored") << QList<CaptureDisplay>{{9, QRect(1280, 0, 1920, 1080), false}, main} << QVariant(9)
                                       << QStringList{QStringLiteral("Main Display"), QStringLiteral("Right")} << 1;
        QTest::newRow("stored one gone") << QList<CaptureDisplay>{main, {9, QRect(1280, 0, 1920, 1080), false}} << QVariant(4)
                                         << QStringList{QStringLiteral("Main Display"), QStringLiteral("Right")} << 0;
        QTest::newRow("above and below") << QList<CaptureDisplay>{main, {5, QRect(0, 800, 1280, 800), false}, {6, QRect(100, -600, 800, 600), false}}
                                         << QVariant() << QStringList{QStringLiteral("Main Display"), QStringLiteral("Below"), QStringLiteral("Above")} << 0;
        QTest::newRow("overlapping") << QList<CaptureDisplay>{main, {5, QRect(640, 400, 1280, 800), false}} << QVariant()
                                     << QStringList{QStringLiteral("Main Display"), QStringLiteral("???")} << 0;
    }

    void theDisplaysAreChosenBySide()
    {
        QFETCH(QList<CaptureDisplay>, displays);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, labels);
        QFETCH(int, selected);
        CaptureDisplays::setSource([displays] { return displays; });
        configurationOf(QStringLiteral("ScreenCapture"))->setValue(stored, ScreenCaptureMenuBarViewController::screenNumberKey);
        auto controller = make<ScreenCaptureMenuBarViewController>(QStringLiteral("ScreenCapture"));
        controller->view();
        AutoArrangeSegmentedControl* chooser = controller->screenChooser();
        QStringList shown;
        for (int segment = 0; segment < chooser->segmentCount(); ++segment)
            shown.append(chooser->label(segment));
        QCOMPARE(shown, labels);
        QCOMPARE(chooser->selectedSegment(), selected);
        QCOMPARE(chooser->isHidden(), labels.size() < 2);
        save(controller->view(), QStringLiteral("screens-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));

        // Choosing another display keeps it for the next time, and captures it.
        if (labels.size() >= 2) {
            const int other = selected == 0 ? 1 : 0;
            chooser->setSelectedSegment(other);
            controller->screenSelected(other);
            QCOMPARE(configurationOf(QStringLiteral("ScreenCapture"))->value(ScreenCaptureMenuBarViewController::screenNumberKey).toLongLong(),
                     controller->segmentDisplays().at(other).number);
            m_captureResult = pictureData();
            controller->capture();
            QTRY_COMPARE(m_captured.size(), 1);
            QCOMPARE(m_captured.first(), QRectF(controller->segmentDisplays().at(other).bounds));
            QTRY_COMPARE(m_messages.size(), 1);
        }
        CaptureDisplays::setSource([] { return QList<CaptureDisplay>{{7, QRect(0, 0, 1280, 800), true}}; });
    }
};

LORVENDALE_TEST_MAIN(MenuBarViewsTest)
#include "tst_menubarviews.moc"
