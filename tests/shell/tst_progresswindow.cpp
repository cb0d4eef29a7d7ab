#include "support/TestEnvironment.h"

#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/progress/ProgressWindowController.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// What the main program's application delegate does with the indicator's reports.
struct WindowDelegate : ProgressIndicatorDelegate {
    ProgressWindowController& controller;
    explicit WindowDelegate(ProgressWindowController& windowController)
        : controller(windowController)
    {
    }
    void showProgressIndicator(ProgressIndicator&, float progress, const QString& title) override
    {
        controller.setProgress(progress);
        controller.setTitle(title);
        controller.showWindow();
    }
    void hideProgressIndicator(ProgressIndicator&) override { controller.close(); }
};

} // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBarShowsTheFractionInHundredths_data()
    {
        QTest::addColumn<float>("fraction");
        QTest::addColumn<int>("value");
        QTest::newRow("nothing") << 0.0f << 0;
        QTest::newRow("half") << 0.5f << 50;
        QTest::newRow("all") << 1.0f << 100;
        QTest::newRow("beyond all") << 1.25f << 100;
        QTest::newRow("below nothing") << -0.5f << 0;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    }

    void theBarShowsTheFractionInHundredths()
    {
        QFETCH(float, fraction);
        QFETCH(int, value);
        ProgressWindowController controller;
        controller.window();
        controller.setProgress(fraction);
        QCOMPARE(controller.progressIndicator()->value(), value);
        QCOMPARE(controller.progressIndicator()->maximum(), 100);
    }

    void valuesSetWhileHiddenAreShownLater()
    {
        ProgressWindowController controller;
        controller.setTitle(QStringLiteral("Loading the diary"));
        controller.setProgress(0.3f);
        QVERIFY(!controller.isWindowLoaded());
        controller.showWindow();
        QVERIFY(controller.window()->isVisible());
        QCOMPARE(controller.label()->text(), QStringLiteral("Loading the diary"));
        QCOMPARE(controller.progressIndicator()->value(), 30);
        QCOMPARE(controller.window()->windowTitle(), QCoreApplication::applicationName());
    }

    void aClosedWindowRefusesToComeForward()
    {
        ProgressWindowController controller;
        controller.showWindow();
        QVERIFY(controller.allowVisibility());
        controller.close();
        QVERIFY(!controller.allowVisibility());
        QVERIFY(!controller.window()->isVisible());
        controller.window()->makeKeyAndOrderFront();
        controller.window()->show();
        QVERIFY(!controller.window()->isVisible());
    }

    void theWindowFollowsNestedProgress()
    {
        ProgressWindowController controller;
        WindowDelegate delegate(controller);
        ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
        indicator.setDelegate(&delegate);
        indicator.setPause({});

        indicator.push(2, QStringLiteral("Converting"));
        QVERIFY(controller.window()->isVisible());
        indicator.push(4);
        indicator.step();
        QCOMPARE(controller.progressIndicator()->value(), 13);
        QCOMPARE(controller.label()->text(), QStringLiteral("Converting"));
        indicator.popTitle();
        QCOMPARE(controller.progressIndicator()->value(), 50);
        // Half the bar is filled: its left quarter looks unlike its right quarter.
        const QImage half = controller.window()->grab().toImage();
        const QRect bar = controller.progressIndicator()->geometry();
        const int y = bar.center().y();
        QVERIFY(half.pixel(bar.left() + bar.width() / 4, y) != half.pixel(bar.left() + 3 * bar.width() / 4, y));
        indicator.stepTitle(QStringLiteral("Opening"));
        QCOMPARE(controller.progressIndicator()->value(), 100);
        QCOMPARE(controller.label()->text(), QStringLiteral("Opening"));
        indicator.popTitle();
        QVERIFY(!controller.window()->isVisible());
        indicator.setDelegate(nullptr);
    }

    // The completed state stays on screen a moment while the program goes on; work that starts
    // meanwhile keeps the window.
    void theCompletedStateStaysWhileTheProgramGoesOn_data()
    {
        QTest::addColumn<bool>("moreWork");
        QTest::newRow("nothing more: the window goes") << false;
        QTest::newRow("more work meanwhile: the window stays") << true;
    }
    void theCompletedStateStaysWhileTheProgramGoesOn()
    {
        QFETCH(bool, moreWork);
        ProgressWindowController controller;
        WindowDelegate delegate(controller);
        ProgressIndicator& indicator = ProgressIndicator::sharedIndicator();
        indicator.setDelegate(&delegate);
        indicator.setPause(indicator.completedStateHold());

        indicator.push(1, QStringLiteral("Loading"));
        indicator.popTitle();
        QVERIFY(controller.window()->isVisible());
        QCOMPARE(controller.progressIndicator()->value(), 100);
        // The event loop runs during the hold.
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QTRY_VERIFY(ran);
        QVERIFY(controller.window()->isVisible());
        if (moreWork) {
            indicator.push(2, QStringLiteral("Converting"));
            QVERIFY(controller.window()->isVisible());
            QCOMPARE(controller.label()->text(), QStringLiteral("Converting"));
            QCOMPARE(controller.progressIndicator()->value(), 0);
            indicator.popTitle();
            QVERIFY(controller.window()->isVisible());
        }
        QTRY_VERIFY(!controller.window()->isVisible());
        indicator.setPause({});
        indicator.setDelegate(nullptr);
    }
};

LORVENDALE_TEST_MAIN(ProgressWindowTest)
#include "tst_progresswindow.moc"
