#include "support/TestEnvironment.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/ViewHierarchy.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace appkit;

namespace {

class CountingController : public ViewController {
public:
    int loads = 0;
    int didLoads = 0;

protected:
    QWidget* loadView() override
    {
        ++loads;
        return new QWidget;
    }
    void viewDidLoad() override { ++didLoads; }
};

} // namespace

class ViewGeometryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameChangesOfHiddenViewsAreAnnouncedAtOnce()
    {
        QWidget parent;
        auto* view = new QWidget(&parent);
        view->setGeometry(0, 0, 10, 10);
        QSignalSpy spy(FrameWatcher::of(view), &FrameWatcher::frameChanged);
        setFrame(view, QRect(5, 5, 20, 20));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toRect(), QRect(0, 0, 10, 10));
        setFrame(view, QRect(5, 5, 20, 20));
        setFrameOrigin(view, QPoint(5, 5));
        QCOMPARE(spy.count(), 1);
        setFrameSize(view, QSize(30, 20));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(view->geometry(), QRect(5, 5, 30, 20));
        // Showing delivers the held-back events, which announce nothing new.
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(spy.count(), 2);
        // Changes Qt makes to a shown view arrive through its events.
        view->setGeometry(0, 0, 40, 40);
        QTRY_COMPARE(spy.count(), 3);
    }

    void subviewsFollowTheirSuperviewByTheirMasks_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("pinned to the top left") << int(Autoresizing::None) << QRect(10, 10, 50, 20);
        QTest::newRow("stretched in width") << int(Autoresizing::FlexibleWidth) << QRect(10, 10, 150, 20);
        QTest::newRow("pinned to the bottom right")
            << int(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin) << QRect(110, 60, 50, 20);
        QTest::newRow("centred horizontally")
            << int(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin) << QRect(60, 10, 50, 20);
        QTest::newRow("stretched both ways")
            << int(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight) << QRect(10, 10, 150, 70);
    }

    void subviewsFollowTheirSuperviewByTheirMasks()
    {
        QFETCH(int, mask);
        QFETCH(QRect, expected);
        QWidget superview;
        superview.resize(200, 100);
        auto* subview = new QWidget(&superview);
        subview->setGeometry(10, 10, 50, 20);
        setAutoresizingMask(subview, AutoresizingMask(mask));
        setAutoresizesSubviews(&superview, true);
        setFrameSize(&superview, QSize(300, 150));
        QCOMPARE(subview->geometry(), expected);
    }

    void withoutAutoresizingSubviewsStay()
    {
        QWidget superview;
        superview.resize(200, 100);
        auto* subview = new QWidget(&superview);
        subview->setGeometry(10, 10, 50, 20);
        setAutoresizingMask(subview, Autoresizing::FlexibleWidth);
        setFrameSize(&superview, QSize(300, 150));
        QCOMPARE(subview->geometry(), QRect(10, 10, 50, 20));
    }

    void aWindowsContentViewFillsIt()
    {
        Window window;
        window.resize(300, 200);
        auto* content = new QWidget;
        window.setContentView(content);
        QCOMPARE(content->geometry(), QRect(0, 0, 300, 200));
        setFrameSize(&window, QSize(320, 240));
        QCOMPARE(content->geometry(), QRect(0, 0, 320, 240));
        QCOMPARE(superview(content), &window);
    }

    void aRemovedBareViewGoesButAControllersViewStays()
    {
        QWidget superview;
        QPointer<QWidget> bare = new QWidget(&superview);
        CountingController controller;
        QPointer<QWidget> owned = controller.view();
        owned->setParent(&superview);
        QCOMPARE(subviews(&superview).size(), 2);

        removeFromSuperview(bare);
        removeFromSuperview(owned);
        QVERIFY(subviews(&superview).isEmpty());
        QVERIFY(bare);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!bare);
        QVERIFY(owned);
        QCOMPARE(ViewController::controllerOwning(owned), &controller);
    }

    void removingAWindowsContentViewEmptiesTheWindow()
    {
        Window window;
        auto* content = new QWidget;
        window.setContentView(content);
        removeFromSuperview(content);
        QCOMPARE(window.contentView(), nullptr);
    }

    void controllersLoadTheirViewOnceOnFirstUse()
    {
        CountingController controller;
        QVERIFY(!controller.isViewLoaded());
        QWidget* view = controller.view();
        QCOMPARE(controller.view(), view);
        QCOMPARE(controller.loads, 1);
        QCOMPARE(controller.didLoads, 1);

        WindowController windowController;
        windowController.close();
        QVERIFY(!windowController.isWindowLoaded());
        windowController.showWindow();
        QVERIFY(windowController.isWindowLoaded());
        QVERIFY(windowController.window()->isVisible());
        windowController.close();
        QVERIFY(!windowController.window()->isVisible());
    }
};

LORVENDALE_TEST_MAIN(ViewGeometryTest)
#include "tst_viewgeometry.moc"
