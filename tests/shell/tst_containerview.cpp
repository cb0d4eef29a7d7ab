#include "support/TestEnvironment.h"

#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/KSViewController.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "MacOS/shell/views/ViewDescriptor.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using appkit::setFrame;

// Controllers a descriptor may name, each failing in its own way but the first.
class DescribedController : public appkit::ViewController, public DescriptorInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DescribedController(QObject* parent = nullptr)
        : appkit::ViewController(parent)
    {
    }
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        m_descriptor = descriptor;
        return true;
    }
    void dispose() override { ++disposals; }

    static inline int disposals = 0;
    ViewDescriptor::Pointer m_descriptor;

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->resize(120, 80);
        return view;
    }
};

class UndescribedController : public appkit::ViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit UndescribedController(QObject* parent = nullptr)
        : appkit::ViewController(parent)
    {
    }
};

class RefusingController : public DescribedController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RefusingController(QObject* parent = nullptr)
        : DescribedController(parent)
    {
    }
    bool initWithDescriptor(const ViewDescriptor::Pointer&) override { return false; }
};

class ViewlessController : public DescribedController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ViewlessController(QObject* parent = nullptr)
        : DescribedController(parent)
    {
    }

protected:
    QWidget* loadView() override { return nullptr; }
};

class UnmakableController : public DescribedController {
    Q_OBJECT
public:
    explicit UnmakableController(int, QObject* parent = nullptr)
        : DescribedController(parent)
    {
    }
};

// A view that never keeps the width it is given.
class RestlessView : public QWidget {
public:
    RestlessView()
    {
        connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this] {
            if (m_adjusting)
                return;
            m_adjusting = true;
            appkit::setFrameSize(this, QSize(width() + 1, height()));
            m_adjusting = false;
        });
    }

private:
    bool m_adjusting = false;
};

class CountingView : public QWidget, public foundation::Disposable {
public:
    int disposals = 0;
    void dispose() override { ++disposals; }
};

class ContainerViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        auto& registry = foundation::ClassRegistry::shared();
        registry.registerClass<DescribedController>();
        registry.registerClass<UndescribedController>();
        registry.registerClass<RefusingController>();
        registry.registerClass<ViewlessController>();
        registry.registerClass<UnmakableController>();
    }

    void init() { DescribedController::disposals = 0; }

    void aDescriptorSharesItsState()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("class is NULL$")));
        const ViewDescriptor::Pointer classless = ViewDescriptor::make({}, QString());
        QVERIFY(classless->viewState().isEmpty());
        QCOMPARE(classless->viewControllerClass(), nullptr);

        const ViewDescriptor::Pointer descriptor = ViewDescriptor::make({{QStringLiteral("Printing"), true}}, QStringLiteral("DescribedController"));
        QCOMPARE(descriptor->viewControllerClass(), &DescribedController::staticMetaObject);
        QSignalSpy spy(descriptor.get(), &ViewDescriptor::viewStateChanged);
        descriptor->setStateValue(QStringLiteral("Date"), QDate(2024, 3, 1));
        descriptor->setStateValue(QStringLiteral("Date"), QDate(2024, 3, 1));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Date"));
    }

    void aManagedObjectDescriptorNamesItsObject()
    {
        const QUrl day(QStringLiteral("x-store://store-1/Day/p42"));
        const ManagedObjectViewDescriptor::Pointer descriptor
            = ManagedObjectViewDescriptor::make({{QStringLiteral("Date"), QDate(2024, 3, 1)}}, QStringLiteral("DescribedController"), day);
        QCOMPARE(descriptor->objectURI(), day);
        QCOMPARE(descriptor->database(), nullptr);
        QVERIFY(descriptor->description().contains(QStringLiteral("object=x-store://store-1/Day/p42")));

        // The controller gets the very descriptor, with its object.
        ContainerView container(nullptr, QRect(0, 0, 300, 200));
        container.setDescriptor(descriptor);
        auto* controller = qobject_cast<DescribedController*>(container.currentViewController());
        QVERIFY(controller);
        auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(controller->m_descriptor);
        QVERIFY(managed);
        QCOMPARE(managed->objectURI(), day);
    }

    void aDescriptorsControllerIsBuiltAndShown()
    {
        ContainerView container(nullptr, QRect(0, 0, 300, 200));
        const ViewDescriptor::Pointer descriptor = ViewDescriptor::make({}, QStringLiteral("DescribedController"));
        container.setDescriptor(descriptor);
        auto* controller = qobject_cast<DescribedController*>(container.currentViewController());
        QVERIFY(controller);
        QCOMPARE(controller->m_descriptor, descriptor);
        QCOMPARE(container.contentView(), controller->view());
        QCOMPARE(controller->view()->geometry(), QRect(0, 0, 300, 200));

        // Showing another descriptor disposes the controller shown before.
        QPointer<DescribedController> previous = controller;
        container.setDescriptor(ViewDescriptor::make({}, QStringLiteral("DescribedController")));
        QCOMPARE(DescribedController::disposals, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!previous);
        QVERIFY(container.currentViewController());
    }

    void descriptorsThatCannotBeShownAreLoggedAndLeaveTheContainerEmpty_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("disposals");
        QTest::newRow("not in this program") << QStringLiteral("DayViewController") << QStringLiteral("unable to get view controller class for descriptor") << 1;
        QTest::newRow("no constructor") << QStringLiteral("UnmakableController") << QStringLiteral("unable to allocate view controller class 'UnmakableController'") << 1;
        QTest::newRow("no descriptor set-up") << QStringLiteral("UndescribedController") << QStringLiteral("view controller doesn't responds to selector 'initWithDescriptor:'") << 1;
        QTest::newRow("set-up refused") << QStringLiteral("RefusingController") << QStringLiteral("unable to initialize view controller class 'RefusingController'") << 1;
        // A controller that was set up but has no view is disposed too.
        QTest::newRow("no view") << QStringLiteral("ViewlessController") << QStringLiteral("unable to access the view instance of view controller") << 2;
    }

    void descriptorsThatCannotBeShownAreLoggedAndLeaveTheContainerEmpty()
    {
        QFETCH(QString, className);
        QFETCH(QString, message);
        QFETCH(int, disposals);
        ContainerView container(nullptr, QRect(0, 0, 300, 200));
        container.setDescriptor(ViewDescriptor::make({}, QStringLiteral("DescribedController")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
        const ViewDescriptor::Pointer failing = ViewDescriptor::make({}, className);
        container.setDescriptor(failing);
        QCOMPARE(container.descriptor(), failing);
        QCOMPARE(container.currentViewController(), nullptr);
        QCOMPARE(container.contentView(), nullptr);
        QCOMPARE(DescribedController::disposals, disposals);
    }

    void theSameViewTwiceChangesNothing()
    {
        ContainerView container(nullptr, QRect(0, 0, 100, 100));
        auto* view = new CountingView;
        container.setContentView(view);
        container.setContentView(view);
        QCOMPARE(view->disposals, 0);
        QCOMPARE(view->parentWidget(), &container);
    }

    void aBareViewOverAControllersViewDisposesTheController()
    {
        ContainerView container(nullptr, QRect(0, 0, 100, 100));
        container.setDescriptor(ViewDescriptor::make({}, QStringLiteral("DescribedController")));
        QWidget* controllersView = container.contentView();
        container.setContentView(new QWidget);
        QCOMPARE(DescribedController::disposals, 1);
        QCOMPARE(container.currentViewController(), nullptr);
        QCOMPARE(controllersView->x(), -5000);
    }

    void aRemovedBareViewEndsOutsideAndGoes()
    {
        ContainerView container(nullptr, QRect(0, 0, 100, 100));
        QPointer<QWidget> view = new QWidget;
        container.setContentView(view);
        container.setContentView(nullptr);
        QCOMPARE(view->x(), -5000);
        QCOMPARE(view->parentWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
    }

    void sizeModesPerAxis_data()
    {
        QTest::addColumn<int>("widthMode");
        QTest::addColumn<int>("heightMode");
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<QSize>("container");
        QTest::addColumn<QSize>("content");
        // The container starts 300 by 200, the content 120 by 80.
        QTest::newRow("content follows") << 0 << 0 << true << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("width follows, height wraps") << 0 << 1 << true << QSize(300, 80) << QSize(300, 80);
        QTest::newRow("container wraps") << 1 << 1 << true << QSize(120, 80) << QSize(120, 80);
        QTest::newRow("empty keeps its size") << 0 << 0 << false << QSize(300, 200) << QSize();
        QTest::newRow("empty wrapping axis shrinks") << 0 << 1 << false << QSize(300, 0) << QSize();
    }

    void sizeModesPerAxis()
    {
        QFETCH(int, widthMode);
        QFETCH(int, heightMode);
        QFETCH(bool, withContent);
        QFETCH(QSize, container);
        QFETCH(QSize, content);
        ContainerView view(nullptr, QRect(10, 20, 300, 200));
        view.setWidthSizeMode(widthMode);
        view.setHeightSizeMode(heightMode);
        if (withContent) {
            auto* hosted = new QWidget;
            hosted->resize(120, 80);
            view.setContentView(hosted);
            QCOMPARE(hosted->geometry(), QRect(QPoint(0, 0), content));
        } else {
            view.updateSizes();
        }
        QCOMPARE(view.geometry(), QRect(QPoint(10, 20), container));
    }

    void theContainerFollowsItsContentAlongAWrappingAxis()
    {
        ContainerView container(nullptr, QRect(10, 20, 300, 200));
        container.setHeightSizeMode(1);
        auto* content = new QWidget;
        content->resize(50, 80);
        container.setContentView(content);
        setFrame(&container, QRect(10, 20, 400, 80));
        QCOMPARE(content->geometry(), QRect(0, 0, 400, 80));
        setFrame(content, QRect(0, 0, 400, 130));
        QCOMPARE(container.geometry(), QRect(10, 20, 400, 130));
    }

    void aContentThatAdjustsItselfIsReadBack()
    {
        ContainerView container(nullptr, QRect(0, 0, 600, 10));
        container.setHeightSizeMode(1);
        auto* field = new AutoHeightTextField(nullptr, QRect(0, 0, 600, 20));
        appkit::setAutoresizingMask(field, appkit::Autoresizing::FlexibleBottomMargin);
        field->setStringValue(QStringLiteral("Words that wrap onto several lines once the container becomes narrow enough."));
        container.setContentView(field);
        const int wide = container.height();
        setFrame(&container, QRect(0, 0, 120, container.height()));
        QVERIFY(container.height() > wide);
        QCOMPARE(container.height(), field->height());
        QCOMPARE(field->width(), 120);
    }

    void aContentThatNeverSettlesIsLoggedAfterBoundedPasses()
    {
        ContainerView container(nullptr, QRect(0, 0, 200, 100));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept changing its frame; sizes left after 8 passes")));
        container.setContentView(new RestlessView);
        QVERIFY(container.contentView());
    }

    void disposingTheContainerDisposesWhatItShows()
    {
        auto container = std::make_unique<ContainerView>(nullptr, QRect(0, 0, 100, 100));
        container->setDescriptor(ViewDescriptor::make({}, QStringLiteral("DescribedController")));
        DisposeCenter::sharedCenter().dispose(container.get());
        QCOMPARE(DescribedController::disposals, 1);
    }

    void aPlaceholderReceivesTheControllersView()
    {
        QWidget placeholder;
        placeholder.resize(250, 150);
        KSViewController controller;
        controller.setSuperViewContainer(&placeholder);
        QWidget* view = controller.view();
        QCOMPARE(view->parentWidget(), &placeholder);
        QCOMPARE(view->geometry(), QRect(0, 0, 250, 150));
        setFrame(&placeholder, QRect(0, 0, 300, 180));
        QCOMPARE(view->geometry(), QRect(0, 0, 300, 180));
    }
};

LORVENDALE_TEST_MAIN(ContainerViewTest)
#include "tst_containerview.moc"
