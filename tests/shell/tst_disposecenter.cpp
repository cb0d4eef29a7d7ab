#include "support/TestEnvironment.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "platform/appkit/layers/Layer.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/ViewHierarchy.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/Disposable.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace {

const QString pingName = QStringLiteral("Ping");

// Counts its disposals and hears "Ping" until it is disposed.
template <class Base>
class Counting : public Base, public foundation::Disposable {
public:
    using Base::Base;
    int disposals = 0;
    int pings = 0;
    std::function<void()> onDispose;

    void listen()
    {
        foundation::NotificationCenter::defaultCenter().addObserver(this, pingName, nullptr, [this](const foundation::Notification&) { ++pings; });
    }
    void dispose() override
    {
        ++disposals;
        if (onDispose)
            onDispose();
    }
};

using CountingObject = Counting<QObject>;
using CountingView = Counting<QWidget>;
using CountingLayer = Counting<appkit::Layer>;

class ControllerWithView : public appkit::ViewController {
public:
    QPointer<CountingView> first;
    QPointer<CountingView> second;
    QPointer<CountingView> nested;

protected:
    QWidget* loadView() override
    {
        auto* view = new CountingView;
        first = new CountingView(view);
        second = new CountingView(view);
        nested = new CountingView(second);
        return view;
    }
};

void ping()
{
    foundation::NotificationCenter::defaultCenter().post(pingName);
}

} // namespace

class ThrowingView : public CountingView {
    Q_OBJECT
public:
    using CountingView::CountingView;
    void dispose() override
    {
        CountingView::dispose();
        throw foundation::Exception(QStringLiteral("boom"));
    }
};

// Answers dispose() as an invokable operation rather than through the interface.
class InvokableDisposer : public QObject {
    Q_OBJECT
public:
    int disposals = 0;
    Q_INVOKABLE void dispose() { ++disposals; }
};

class DisposeCenterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingAndEmptyVariablesAreFine()
    {
        DisposeCenter& center = DisposeCenter::sharedCenter();
        center.dispose(nullptr);
        QObject** noVariable = nullptr;
        center.disposeRef(noVariable);
        QObject* empty = nullptr;
        center.disposeRef(&empty);
        QCOMPARE(empty, nullptr);
    }

    void anObjectIsDisposedOnceAndItsVariableEmptied()
    {
        auto object = std::make_unique<CountingObject>();
        CountingObject* raw = object.get();
        raw->listen();
        DisposeCenter::sharedCenter().dispose(raw);
        QCOMPARE(raw->disposals, 1);
        ping();
        QCOMPARE(raw->pings, 0);

        // The second disposal does not even touch the notification center again.
        raw->listen();
        DisposeCenter::sharedCenter().dispose(raw);
        QCOMPARE(raw->disposals, 1);
        ping();
        QCOMPARE(raw->pings, 1);

        CountingObject* field = raw;
        DisposeCenter::sharedCenter().disposeRef(&field);
        QCOMPARE(field, nullptr);
        QVERIFY(DisposeCenter::sharedCenter().isDisposed(raw));

        // The owning variable is emptied and what it held goes.
        QPointer<CountingObject> watched = raw;
        DisposeCenter::sharedCenter().disposeRef(&object);
        QVERIFY(!object);
        QVERIFY(!watched);
    }

    void aCycleOfOwnersEndsAfterOnePass()
    {
        CountingObject owner;
        CountingObject owned;
        owner.onDispose = [&] { DisposeCenter::sharedCenter().dispose(&owned); };
        owned.onDispose = [&] { DisposeCenter::sharedCenter().dispose(&owner); };
        DisposeCenter::sharedCenter().dispose(&owner);
        QCOMPARE(owner.disposals, 1);
        QCOMPARE(owned.disposals, 1);
    }

    void aViewControllersViewLeavesItsWindowWithItsSubviewsInside()
    {
        appkit::Window window;
        auto* content = new QWidget;
        window.setContentView(content);
        ControllerWithView controller;
        QWidget* view = controller.view();
        view->setParent(content);
        for (CountingView* subview : {controller.first.data(), controller.second.data(), controller.nested.data()})
            subview->listen();

        DisposeCenter::sharedCenter().dispose(&controller);
        QCOMPARE(appkit::superview(view), nullptr);
        QCOMPARE(controller.first->parentWidget(), view);
        QCOMPARE(controller.second->parentWidget(), view);
        QCOMPARE(controller.nested->parentWidget(), controller.second.data());
        ping();
        for (CountingView* subview : {controller.first.data(), controller.second.data(), controller.nested.data()}) {
            QCOMPARE(subview->disposals, 1);
            QCOMPARE(subview->pings, 0);
        }
        QCOMPARE(window.contentView(), content);
    }

    void aWindowsContentViewLeavesTheWindow()
    {
        appkit::Window window;
        auto* content = new CountingView;
        window.setContentView(content);
        DisposeCenter::sharedCenter().dispose(content);
        QCOMPARE(window.contentView(), nullptr);
        QCOMPARE(content->disposals, 1);
    }

    void aWindowControllerClosesItsWindowAndDisposesWhatItShows()
    {
        appkit::WindowController controller;
        appkit::Window* window = controller.window();
        auto* content = new CountingView;
        window->setContentView(content);
        controller.showWindow();
        QVERIFY(window->isVisible());
        DisposeCenter::sharedCenter().dispose(&controller);
        QVERIFY(!window->isVisible());
        QCOMPARE(content->disposals, 1);
        QCOMPARE(window->contentView(), nullptr);

        appkit::WindowController neverShown;
        DisposeCenter::sharedCenter().dispose(&neverShown);
        QVERIFY(!neverShown.isWindowLoaded());
    }

    void listsAreDisposedInOrder()
    {
        CountingObject a;
        CountingObject b;
        QStringList order;
        a.onDispose = [&] { order << QStringLiteral("a"); };
        b.onDispose = [&] { order << QStringLiteral("b"); };
        QList<CountingObject*> mutableList{&a, &b};
        DisposeCenter::sharedCenter().disposeAll(mutableList);
        QVERIFY(mutableList.isEmpty());
        QCOMPARE(order, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        CountingObject c;
        const QList<CountingObject*> fixedList{&c};
        DisposeCenter::sharedCenter().disposeEach(fixedList);
        QCOMPARE(fixedList.size(), 1);
        QCOMPARE(c.disposals, 1);

        QList<CountingObject*> emptyList;
        DisposeCenter::sharedCenter().disposeAll(emptyList);
        QVERIFY(emptyList.isEmpty());
    }

    void aThrowingDisposeIsLoggedAndTheRestStillHappens()
    {
        QWidget superview;
        auto* view = new ThrowingView(&superview);
        auto* subview = new CountingView(view);
        view->listen();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exception while disposing 'ThrowingView' \\(-?\\d+\\): boom$")));
        DisposeCenter::sharedCenter().dispose(view);
        ping();
        QCOMPARE(view->pings, 0);
        QCOMPARE(view->disposals, 1);
        QCOMPARE(subview->disposals, 1);
        QVERIFY(appkit::subviews(&superview).isEmpty());
    }

    void objectsWithAnInvokableDisposeAreDisposedToo()
    {
        InvokableDisposer object;
        DisposeCenter::sharedCenter().dispose(&object);
        DisposeCenter::sharedCenter().dispose(&object);
        QCOMPARE(object.disposals, 1);
    }

    void onlyTheOutermostLayerLeavesItsSuperlayer()
    {
        appkit::Layer root;
        auto* outer = new CountingLayer;
        auto* inner = new CountingLayer;
        auto* innermost = new CountingLayer;
        root.addSublayer(outer);
        outer->addSublayer(inner);
        inner->addSublayer(innermost);
        QPointer<CountingLayer> watched = outer;
        DisposeCenter::sharedCenter().dispose(outer);
        QVERIFY(root.sublayers().isEmpty());
        QCOMPARE(inner->superlayer(), outer);
        QCOMPARE(innermost->superlayer(), inner);
        QCOMPARE(inner->disposals, 1);
        QCOMPARE(innermost->disposals, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }

    void aDestroyedObjectLeavesTheSet()
    {
        // A new object, often made where the old one was, is a new object to the center.
        for (int i = 0; i < 3; ++i) {
            auto object = std::make_unique<CountingObject>();
            QVERIFY(!DisposeCenter::sharedCenter().isDisposed(object.get()));
            DisposeCenter::sharedCenter().dispose(object.get());
            QCOMPARE(object->disposals, 1);
        }
    }
};

LORVENDALE_TEST_MAIN(DisposeCenterTest)
#include "tst_disposecenter.moc"
