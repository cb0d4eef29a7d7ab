#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/lists/ListItemView.h"
#include "MacOS/shell/lists/ListView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

QVariant row(const QString& name, int height = 50)
{
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("height"), height}};
}

QString nameOf(const QVariant& object)
{
    return object.toMap().value(QStringLiteral("name")).toString();
}

// An item: a selectable view of the object's height with one text field.
class RowController : public appkit::ViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RowController(QObject* parent = nullptr) : appkit::ViewController(parent) {}
    QLineEdit* field = nullptr;

protected:
    QWidget* loadView() override
    {
        auto* view = new ListItemView;
        view->resize(10, representedObject().toMap().value(QStringLiteral("height"), 50).toInt());
        field = new QLineEdit(view);
        field->setObjectName(nameOf(representedObject()));
        field->setGeometry(5, 5, 60, 20);
        return view;
    }
};

// Makes rows, reorders the content when asked and remembers what it was asked.
class RowDelegate : public QObject, public ListViewDelegate {
public:
    std::unique_ptr<appkit::ViewController> newViewControllerForRepresentedObject(const QVariant& object) override
    {
        if (nameOf(object) == QLatin1String("orphan"))
            return nullptr;
        auto controller = std::make_unique<RowController>();
        controller->setRepresentedObject(object);
        return controller;
    }
    bool allowReordering() override { return reorders; }
    void reorderViewFromIndex(qint64 from, qint64 to) override
    {
        moves.append({from, to});
        QVariantList content = arrayController->content();
        content.move(from, to);
        arrayController->setContent(content);
    }

    bool reorders = false;
    appkit::ArrayController* arrayController = nullptr;
    QList<QPair<qint64, qint64>> moves;
};

// Notes the keys that reach it.
class KeyCatcher : public QObject {
public:
    int keys = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        keys += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
};


} // namespace

class ListViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    QScrollArea* m_scrollArea = nullptr;
    ListView* m_list = nullptr;
    std::unique_ptr<appkit::ArrayController> m_controller;
    std::unique_ptr<RowDelegate> m_delegate;

    // A list of the rows, started in a scroll area of the height.
    void makeList(const QVariantList& rows, int scrollHeight = 400, float padding = 20)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, scrollHeight);
        m_scrollArea = new QScrollArea(m_window.get());
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollArea->setGeometry(0, 0, 300, scrollHeight);
        m_list = new ListView;
        m_list->resize(300, 10);
        m_scrollArea->setWidget(m_list);
        m_controller = std::make_unique<appkit::ArrayController>();
        m_controller->setAvoidsEmptySelection(false);
        m_controller->setContent(rows);
        m_delegate = std::make_unique<RowDelegate>();
        m_delegate->arrayController = m_controller.get();
        m_list->setArrayController(m_controller.get());
        m_list->setDelegate(m_delegate.get());
        m_list->setItemPadding(padding);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QWidget* itemView(int index) const { return m_list->viewControllers().at(index)->view(); }
    QLineEdit* field(int index) const { return static_cast<RowController*>(m_list->viewControllers().at(index))->field; }
    QList<int> itemTops() const
    {
        QList<int> tops;
        for (appkit::ViewController* controller : m_list->viewControllers())
            tops.append(controller->view()->y());
        return tops;
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (appkit::ViewController* controller : m_list->viewControllers())
            names.append(nameOf(controller->representedObject()));
        return names;
    }

private Q_SLOTS:
    void cleanup()
    {
        if (m_list)
            DisposeCenter::sharedCenter().dispose(m_list);
        m_window.reset();
        m_controller.reset();
        m_delegate.reset();
        m_list = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void stacksItemsAndFitsItsScrollArea_data()
    {
        QTest::addColumn<int>("scrollHeight");
        QTest::addColumn<int>("listHeight");
        QTest::newRow("taller scroll area") << 400 << 400;
        QTest::newRow("shorter scroll area") << 100 << 220;
    }
    void stacksItemsAndFitsItsScrollArea()
    {
        QFETCH(int, scrollHeight);
        QFETCH(int, listHeight);
        makeList({row("a", 50), row("b", 80), row("c", 30)}, scrollHeight);
        m_list->start();
        QCOMPARE(itemTops(), QList<int>({0, 70, 170}));
        QCOMPARE(m_list->requiredHeight(), 220.0f);
        QCOMPARE(m_list->height(), listHeight);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(itemView(i)->width(), 300);
            QCOMPARE(static_cast<ListItemView*>(itemView(i))->index(), i);
        }

        // An item that grows moves those below it at once.
        appkit::setFrameSize(itemView(0), QSize(300, 100));
        QCOMPARE(itemTops(), QList<int>({0, 120, 220}));
        QCOMPARE(m_list->requiredHeight(), 270.0f);
        // A taller scroll area makes the list taller.
        appkit::setFrame(m_scrollArea, QRect(0, 0, 300, 600));
        QTRY_COMPARE(m_list->height(), 600);
    }

    void followsItsArrayControllerKeepingTheSelection()
    {
        makeList({row("a"), row("b"), row("c")});
        QSignalSpy rebuilt(m_list, &ListView::viewControllersChanged);
        m_list->start();
        m_list->changeSelectedIndex(1);
        QCOMPARE(m_controller->selectionIndex(), 1);
        QCOMPARE(nameOf(m_list->selectedObject()), QStringLiteral("b"));
        QVERIFY(static_cast<ListItemView*>(itemView(1))->isSelected());
        QPointer<appkit::ViewController> old = m_list->viewControllers().at(1);

        // Inserted before it.
        m_controller->insertObject(row("first"), 0);
        QCOMPARE(shownNames(), QStringList({"first", "a", "b", "c"}));
        QCOMPARE(m_list->selectedIndex(), 2);
        QCOMPARE(m_controller->selectionIndex(), 2);
        QVERIFY(static_cast<ListItemView*>(itemView(2))->isSelected());
        QCOMPARE(m_window->focusWidget(), field(2));
        QVERIFY(DisposeCenter::sharedCenter().isDisposed(old));
        QTRY_VERIFY(!old);

        // Sorted the other way round.
        m_controller->setSortDescriptors({{QStringLiteral("name"), false}});
        QCOMPARE(shownNames(), QStringList({"first", "c", "b", "a"}));
        QCOMPARE(m_list->selectedIndex(), 2);

        // Removed: nothing stays selected.
        m_controller->removeObject(row("b"));
        QCOMPARE(shownNames(), QStringList({"first", "c", "a"}));
        QCOMPARE(m_list->selectedIndex(), ListView::notFound);
        QCOMPARE(m_controller->selectionIndex(), appkit::ArrayController::notFound);
        QVERIFY(!m_list->selectedObject().isValid());
        // Each rebuild drops the items and builds them again.
        QCOMPARE(rebuilt.count(), 1 + 3 * 2);
    }

    void arrowKeysMoveTheSelection_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<bool>("passedOn");
        const qint64 none = ListView::notFound;
        QTest::newRow("down, none selected") << none << int(Qt::Key_Down) << qint64(2) << false;
        QTest::newRow("up, none selected") << none << int(Qt::Key_Up) << qint64(0) << false;
        QTest::newRow("up on the first") << qint64(0) << int(Qt::Key_Up) << qint64(0) << true;
        QTest::newRow("down on the last") << qint64(2) << int(Qt::Key_Down) << qint64(2) << true;
        QTest::newRow("up") << qint64(1) << int(Qt::Key_Up) << qint64(0) << false;
        QTest::newRow("down") << qint64(1) << int(Qt::Key_Down) << qint64(2) << false;
        QTest::newRow("another key") << qint64(1) << int(Qt::Key_A) << qint64(1) << false;
    }
    void arrowKeysMoveTheSelection()
    {
        QFETCH(qint64, before);
        QFETCH(int, key);
        QFETCH(qint64, after);
        QFETCH(bool, passedOn);
        makeList({row("a"), row("b"), row("c")});
        m_list->start();
        m_list->changeSelectedIndex(before, false);
        KeyCatcher catcher;
        m_scrollArea->viewport()->installEventFilter(&catcher);
        // Keys reach the list from a field inside an item that does not use them.
        QTest::keyClick(m_list, Qt::Key(key));
        QCOMPARE(m_list->selectedIndex(), after);
        QCOMPARE(catcher.keys, passedOn ? 1 : 0);
        if (before != after)
            QCOMPARE(m_window->focusWidget(), field(int(after)));
    }

    void keysScrollAndTabLoopsThroughTheItems()
    {
        makeList({row("a", 80), row("b", 80), row("c", 80)}, 100);
        m_list->start();
        m_list->changeSelectedIndex(0);
        QTest::keyClick(field(0), Qt::Key_Down);
        QCOMPARE(m_list->selectedIndex(), 1);
        QTest::keyClick(field(1), Qt::Key_Down);
        QCOMPARE(m_list->selectedIndex(), 2);
        // The selected item is scrolled fully into view: it spans 200 to 280.
        QCOMPARE(m_scrollArea->verticalScrollBar()->value(), 180);
        QCOMPARE(m_window->focusWidget(), field(2));
        QTest::keyClick(field(2), Qt::Key_Tab);
        QCOMPARE(m_window->focusWidget(), field(0));
        QTest::keyClick(field(0), Qt::Key_Backtab);
        QCOMPARE(m_window->focusWidget(), field(2));

        // An empty list ignores the arrows.
        m_controller->setContent({});
        QTest::keyClick(m_list, Qt::Key_Down);
        QCOMPARE(m_list->selectedIndex(), ListView::notFound);
    }

    void clicksSelectTheItemUnderThePointer()
    {
        makeList({row("a"), row("b"), row("c")});
        m_list->start();
        QTest::mouseClick(m_list, Qt::LeftButton, {}, QPoint(200, 95));
        QCOMPARE(m_list->selectedIndex(), 1);
        QCOMPARE(m_window->focusWidget(), field(1));
        // Selected items show the pale selection colour while the list itself lacks the keyboard.
        const QImage picture = m_list->grab().toImage();
        QCOMPARE(picture.pixelColor(200, 110), static_cast<ListItemView*>(itemView(1))->inactiveOverlayColor());
        QCOMPARE(picture.pixelColor(200, 40), QColor(Qt::white));
        QTest::mouseClick(m_list, Qt::LeftButton, {}, QPoint(200, 60));
        QCOMPARE(m_list->selectedIndex(), ListView::notFound);
    }

    void dragsReorderThroughTheDelegate()
    {
        makeList({row("a"), row("b"), row("c")});
        m_delegate->reorders = true;
        m_list->start();
        QVERIFY(m_list->allowsReordering());
        // Items at 0, 70 and 140; the press selects the second.
        testsupport::sendMouse(m_list, QEvent::MouseButtonPress, QPointF(150, 90));
        testsupport::sendMouse(m_list, QEvent::MouseMove, QPointF(150, 100));
        QCOMPARE(m_list->draggingIndex(), ListView::notFound);
        QCOMPARE(itemView(1)->y(), 70);

        // Above the list's top: the first slot, and the first item slides down.
        testsupport::sendMouse(m_list, QEvent::MouseMove, QPointF(150, -5));
        QCOMPARE(m_list->draggingIndex(), 1);
        QCOMPARE(m_list->draggingTargetIndex(), 0);
        QCOMPARE(itemView(1)->y(), -25);
        QTRY_COMPARE(itemView(0)->y(), 70);
        // Below the last item: the last slot.
        testsupport::sendMouse(m_list, QEvent::MouseMove, QPointF(150, 300));
        QCOMPARE(m_list->draggingTargetIndex(), 2);
        testsupport::sendMouse(m_list, QEvent::MouseButtonRelease, QPointF(150, 300));
        QCOMPARE(m_delegate->moves, (QList<QPair<qint64, qint64>>{{1, 2}}));
        QCOMPARE(shownNames(), QStringList({"a", "c", "b"}));
        QCOMPARE(itemTops(), QList<int>({0, 70, 140}));

        // Released over its own slot: no move, and every item back where it was.
        m_list->changeSelectedIndex(0);
        testsupport::sendMouse(m_list, QEvent::MouseButtonPress, QPointF(150, 20));
        testsupport::sendMouse(m_list, QEvent::MouseMove, QPointF(150, 90));
        QCOMPARE(m_list->draggingTargetIndex(), 1);
        testsupport::sendMouse(m_list, QEvent::MouseMove, QPointF(150, 30));
        QCOMPARE(m_list->draggingTargetIndex(), 0);
        testsupport::sendMouse(m_list, QEvent::MouseButtonRelease, QPointF(150, 30));
        QCOMPARE(m_delegate->moves.size(), 1);
        QCOMPARE(itemTops(), QList<int>({0, 70, 140}));
        QCOMPARE(m_list->draggingIndex(), ListView::notFound);
    }

    void rebuildsDisposeOrKeepTheControllers()
    {
        makeList({row("a"), row("b")});
        m_list->start();
        m_list->setSuppressDisposingViewControllers(true);
        const QPointer<appkit::ViewController> kept = m_list->viewControllers().first();
        m_controller->setContent({row("c")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(kept);
        QVERIFY(!DisposeCenter::sharedCenter().isDisposed(kept));
        QVERIFY(kept->view()->parent() != m_list);
    }

    void missingControllersBecomePlaceholders()
    {
        makeList({row("orphan"), row("a")});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing nib name")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to get a view controller for object '.*orphan.*'"),
                                               QRegularExpression::DotMatchesEverythingOption));
        m_list->start();
        QCOMPARE(itemView(0)->height(), 100);
        QCOMPARE(itemTops(), QList<int>({0, 120}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("there is no view controller at index 5")));
        QCOMPARE(m_list->viewControllerForIndex(5), nullptr);

        // With an interface name, the list makes controllers of its own class.
        m_list->setNibName(QStringLiteral("Row"));
        m_list->setViewControllerClass(&RowController::staticMetaObject);
        m_controller->setContent({row("orphan", 30)});
        auto* made = qobject_cast<RowController*>(m_list->viewControllers().first());
        QVERIFY(made);
        QCOMPARE(made->nibName(), QStringLiteral("Row"));
        QCOMPARE(nameOf(made->representedObject()), QStringLiteral("orphan"));
        QCOMPARE(made->view()->height(), 30);
    }
};

LORVENDALE_TEST_MAIN(ListViewTest)
#include "tst_listview.moc"
