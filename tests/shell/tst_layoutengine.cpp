#include "support/TestEnvironment.h"

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"

#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QtTest>

using appkit::setFrame;

class LayoutEngineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aConstrainedViewFollowsItsContainer()
    {
        QWidget container;
        container.setGeometry(0, 0, 300, 100);
        auto* toolbar = new QWidget(&container);
        toolbar->setGeometry(0, 10, 40, 20);
        LayoutManager manager;
        manager.addConstrain(LayoutConstrain::constrain(toolbar, 2, &container, 2, -5));
        QCOMPARE(toolbar->geometry(), QRect(255, 10, 40, 20));
        setFrame(&container, QRect(0, 0, 350, 100));
        QCOMPARE(toolbar->geometry(), QRect(305, 10, 40, 20));
        // The constrained view is put back when something else moves it.
        setFrame(toolbar, QRect(0, 10, 40, 20));
        QCOMPARE(toolbar->geometry(), QRect(305, 10, 40, 20));
    }

    void relativeValuesFoldOverTheViews_data()
    {
        QTest::addColumn<int>("attribute");
        QTest::addColumn<float>("value");
        // Rectangles: x 0 w 20, x 10 w 20, x 50 w 20 (centres 10, 20, 60); y 5 h 10, y 0 h 30, y 20 h 4.
        QTest::newRow("smallest left") << 0 << 0.0f;
        QTest::newRow("mean centre x") << 1 << 30.0f;
        QTest::newRow("largest right") << 2 << 70.0f;
        QTest::newRow("smallest top") << 3 << 0.0f;
        QTest::newRow("mean centre y") << 4 << float((10.0 + 15.0 + 22.0) / 3.0);
        QTest::newRow("largest bottom") << 5 << 30.0f;
        QTest::newRow("largest width") << 6 << 20.0f;
        QTest::newRow("largest height") << 7 << 30.0f;
    }

    void relativeValuesFoldOverTheViews()
    {
        QFETCH(int, attribute);
        QFETCH(float, value);
        const QList<QRectF> rectangles{QRectF(0, 5, 20, 10), QRectF(10, 0, 20, 30), QRectF(50, 20, 20, 4)};
        const std::optional<float> folded = LayoutManager::relativeValue(attribute, rectangles);
        QVERIFY(folded.has_value());
        QCOMPARE(*folded, value);
    }

    void targetFramesByAttribute_data()
    {
        QTest::addColumn<int>("attribute");
        QTest::addColumn<QRectF>("expected");
        // The target at x 20, y 10, 100 by 40; V = 45, O = 5.
        QTest::newRow("left edge") << 0 << QRectF(50, 10, 100, 40);
        QTest::newRow("centre x") << 1 << QRectF(0, 10, 100, 40);
        QTest::newRow("right edge") << 2 << QRectF(-50, 10, 100, 40);
        QTest::newRow("top edge") << 3 << QRectF(20, 50, 100, 40);
        QTest::newRow("centre y") << 4 << QRectF(20, 30, 100, 40);
        QTest::newRow("bottom edge") << 5 << QRectF(20, 10, 100, 40);
        QTest::newRow("width") << 6 << QRectF(20, 10, 50, 40);
        QTest::newRow("height") << 7 << QRectF(20, 10, 100, 50);
        QTest::newRow("right edge keeping the left") << 8 << QRectF(20, 10, 30, 40);
        QTest::newRow("left edge keeping the right") << 10 << QRectF(50, 10, 70, 40);
        QTest::newRow("top edge keeping the bottom") << 11 << QRectF(20, 50, 100, 0);
        QTest::newRow("bottom edge keeping the top") << 12 << QRectF(20, 10, 100, 40);
    }

    void targetFramesByAttribute()
    {
        QFETCH(int, attribute);
        QFETCH(QRectF, expected);
        const std::optional<QRectF> frame = LayoutManager::targetFrame(attribute, QRectF(20, 10, 100, 40), 45, 5);
        QVERIFY(frame.has_value());
        QCOMPARE(*frame, expected);
    }

    void aCentreOverSeveralViewsIsTheirMean()
    {
        QWidget container;
        container.resize(200, 100);
        auto* a = new QWidget(&container);
        auto* b = new QWidget(&container);
        auto* c = new QWidget(&container);
        a->setGeometry(0, 0, 20, 10);
        b->setGeometry(10, 0, 20, 10);
        c->setGeometry(50, 0, 20, 10);
        auto* target = new QWidget(&container);
        target->setGeometry(0, 50, 10, 10);
        LayoutManager manager;
        manager.addConstrain(LayoutConstrain::constrain(target, 1, QList<QWidget*>{a, b, c}, 1));
        QCOMPARE(target->geometry().center().x() + 1, 30);
        // Moving any one of them moves the target.
        setFrame(c, QRect(80, 0, 20, 10));
        QCOMPARE(target->geometry(), QRect(40 - 5, 50, 10, 10));
    }

    void relativeViewsAreReadInTheTargetsSuperview()
    {
        QWidget window;
        window.resize(400, 300);
        auto* left = new QWidget(&window);
        left->setGeometry(10, 10, 100, 200);
        auto* deep = new QWidget(left);
        deep->setGeometry(20, 30, 50, 20);
        auto* right = new QWidget(&window);
        right->setGeometry(200, 10, 150, 200);
        auto* target = new QWidget(right);
        target->setGeometry(0, 0, 10, 10);
        LayoutManager manager;
        // deep's top edge in right's coordinates: 10 + 30 - 10 = 30.
        manager.addConstrain(LayoutConstrain::constrain(target, 3, deep, 3));
        QCOMPARE(target->y(), 30);
    }

    void constraintsSettleAlongAChain()
    {
        QWidget container;
        container.resize(400, 100);
        auto* label = new QWidget(&container);
        label->setGeometry(10, 10, 60, 20);
        auto* field = new QWidget(&container);
        field->setGeometry(0, 10, 100, 20);
        auto* button = new QWidget(&container);
        button->setGeometry(0, 10, 50, 20);
        LayoutManager manager;
        manager.addConstrain(LayoutConstrain::constrain(field, 0, label, 2, 8));
        manager.addConstrain(LayoutConstrain::constrain(button, 0, field, 2, 8));
        QCOMPARE(field->x(), 78);
        QCOMPARE(button->x(), 186);
        setFrame(label, QRect(10, 10, 90, 20));
        QCOMPARE(field->x(), 108);
        QCOMPARE(button->x(), 216);
    }

    void minimumWidthConstraintsSetTheButtonsMinimum()
    {
        QWidget container;
        container.resize(300, 100);
        auto* wide = new QWidget(&container);
        wide->setGeometry(0, 0, 150, 20);
        auto* button = new AutoWidthButton(&container, QRect(0, 40, 84, 30));
        button->setTitle(QStringLiteral("OK"));
        auto* plain = new QWidget(&container);
        plain->setGeometry(0, 80, 10, 10);
        LayoutManager manager;
        manager.addConstrain(LayoutConstrain::constrain(button, 9, wide, 6));
        manager.addConstrain(LayoutConstrain::constrain(plain, 9, wide, 6));
        QCOMPARE(button->minWidth(), 150.0f);
        QCOMPARE(button->width(), 150);
        QCOMPARE(plain->geometry(), QRect(0, 80, 10, 10));
        setFrame(wide, QRect(0, 0, 200, 20));
        QCOMPARE(button->width(), 200);
    }

    void aConstraintIsHeldOnceAndWatchedWhileEnabled()
    {
        QWidget container;
        container.resize(300, 100);
        auto* anchor = new QWidget(&container);
        anchor->setGeometry(100, 0, 10, 10);
        auto* target = new QWidget(&container);
        target->setGeometry(0, 50, 10, 10);
        LayoutManager manager;
        const LayoutConstrain::Pointer constraint = LayoutConstrain::constrain(target, 0, anchor, 0);
        manager.addConstrain(constraint);
        manager.addConstrain(constraint);
        QCOMPARE(manager.constrainCount(), 1);
        QCOMPARE(constraint->layoutManagerCount(), 1);
        QCOMPARE(target->x(), 100);

        manager.setEnabled(false);
        QVERIFY(!constraint->isObserving());
        setFrame(anchor, QRect(150, 0, 10, 10));
        QCOMPARE(target->x(), 100);
        manager.setEnabled(true);
        QCOMPARE(target->x(), 150);

        // A disabled manager only stores what it is given.
        LayoutManager later;
        later.setEnabled(false);
        auto* other = new QWidget(&container);
        later.addConstrain(LayoutConstrain::constrain(other, 3, anchor, 3, 70));
        QCOMPARE(other->y(), 0);
        later.setEnabled(true);
        QCOMPARE(other->y(), 70);
    }

    void twoManagersShareOneConstraint()
    {
        QWidget container;
        auto* anchor = new QWidget(&container);
        auto* target = new QWidget(&container);
        LayoutManager first;
        LayoutManager second;
        const LayoutConstrain::Pointer constraint = LayoutConstrain::constrain(target, 0, anchor, 2);
        first.addConstrain(constraint);
        second.addConstrain(constraint);
        QCOMPARE(constraint->layoutManagerCount(), 2);
        first.removeConstrain(constraint.get());
        QVERIFY(constraint->isObserving());
        second.setEnabled(false);
        QVERIFY(!constraint->isObserving());
    }

    void unknownAttributesAreLoggedAndChangeNothing()
    {
        QWidget container;
        auto* anchor = new QWidget(&container);
        anchor->setGeometry(100, 0, 10, 10);
        auto* target = new QWidget(&container);
        target->setGeometry(0, 0, 10, 10);
        LayoutManager manager;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown relative attribute value: 8$")));
        manager.addConstrain(LayoutConstrain::constrain(target, 0, anchor, 8));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown target attribute value: 13$")));
        manager.addConstrain(LayoutConstrain::constrain(target, 13, anchor, 0));
        QCOMPARE(target->geometry(), QRect(0, 0, 10, 10));
        // A constraint without relative views does nothing.
        manager.addConstrain(LayoutConstrain::constrain(target, 0, QList<QWidget*>{}, 0));
        QCOMPARE(target->geometry(), QRect(0, 0, 10, 10));
    }

    void disposingEndsEveryWatch()
    {
        QWidget container;
        auto* anchor = new QWidget(&container);
        anchor->setGeometry(100, 0, 10, 10);
        auto* target = new QWidget(&container);
        auto manager = std::make_unique<LayoutManager>();
        const LayoutConstrain::Pointer constraint = LayoutConstrain::constrain(target, 0, anchor, 0);
        manager->addConstrain(constraint);
        DisposeCenter::sharedCenter().disposeRef(&manager);
        QVERIFY(!constraint->isObserving());
        QCOMPARE(constraint->layoutManagerCount(), 0);
        setFrame(anchor, QRect(200, 0, 10, 10));
        QCOMPARE(target->x(), 100);

        LayoutManager keeper;
        keeper.addConstrain(constraint);
        DisposeCenter::sharedCenter().dispose(constraint.get());
        QCOMPARE(keeper.constrainCount(), 0);
        QVERIFY(!constraint->isObserving());
    }
};

LORVENDALE_TEST_MAIN(LayoutEngineTest)
#include "tst_layoutengine.moc"
