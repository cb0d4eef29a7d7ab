#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layers/LayerMouseHandler.h"
#include "MacOS/shell/layers/LayerMouseHandlerView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtTest>

using appkit::Layer;

namespace {

// The calls that reached the layers and delegates, in order.
QStringList calls;

QString pointText(const QPointF& point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

// A layer that handles every call and notes it.
class RecordingLayer : public Layer {
public:
    explicit RecordingLayer(const QString& name) { setName(name); }
    bool mouseEntered() override { return note(QStringLiteral("entered")); }
    bool mouseEnteredAt(const QPointF& point) override { return note(QStringLiteral("entered@") + pointText(point)); }
    bool mouseExited() override { return note(QStringLiteral("exited")); }
    bool mouseMoved() override { return note(QStringLiteral("moved")); }
    bool mouseDown() override { return note(QStringLiteral("down")); }
    bool mouseDragged() override { return note(QStringLiteral("dragged")); }
    bool mouseDraggedAt(const QPointF& point) override { return note(QStringLiteral("dragged@") + pointText(point)); }
    bool mouseUp() override { return note(QStringLiteral("up")); }
    bool mouseUpEvent(QMouseEvent*) override { return note(QStringLiteral("upEvent")); }
    bool scrollWheel(const QSizeF& delta) override { return note(QStringLiteral("wheel ") + pointText(QPointF(delta.width(), delta.height()))); }

private:
    bool note(const QString& call)
    {
        calls.append(name() + QLatin1Char(' ') + call);
        return true;
    }
};

// A delegate that handles only some calls.
class PartialDelegate : public QObject, public appkit::LayerDelegate {
public:
    bool answersPress = true;
    bool mouseDownLayer(Layer* layer) override { return answersPress && note(QStringLiteral("downLayer ") + layer->name()); }
    bool mouseDownLayerAt(const QPointF& point, Layer* layer) override
    {
        return note(QStringLiteral("downLayer@") + pointText(point) + QLatin1Char(' ') + layer->name());
    }
    bool keyDownLayer(QKeyEvent*, Layer* layer) override { return note(QStringLiteral("keyDown ") + (layer ? layer->name() : QStringLiteral("none"))); }

private:
    bool note(const QString& call)
    {
        calls.append(QStringLiteral("delegate ") + call);
        return true;
    }
};

Layer* addLayer(Layer* superlayer, Layer* layer, const QRectF& frame)
{
    layer->setFrame(frame);
    superlayer->addSublayer(layer);
    return layer;
}

} // namespace

class LayerMouseHandlerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LayerMouseHandlerView> m_view;
    LayerMouseHandler* m_handler = nullptr;
    RecordingLayer* m_outer = nullptr;
    RecordingLayer* m_inner = nullptr;
    RecordingLayer* m_other = nullptr;
    QPointF m_pointer;

    // View points (y down) of a 200 × 200 view.
    void send(QEvent::Type type, const QPointF& point, std::optional<Qt::MouseButtons> buttons = std::nullopt)
    {
        m_pointer = point;
        testsupport::sendMouse(m_view.get(), type, point, buttons);
    }
    void moveTo(const QPointF& point) { send(QEvent::MouseMove, point, Qt::NoButton); }

private Q_SLOTS:
    void init()
    {
        calls.clear();
        m_view = std::make_unique<LayerMouseHandlerView>();
        m_view->resize(200, 200);
        auto* root = new Layer;
        root->setName(QStringLiteral("root"));
        m_view->setLayer(root);
        // Layer coordinates: outer 20..120 on both axes, inner 60..100 inside it, other 140..190.
        m_outer = static_cast<RecordingLayer*>(addLayer(root, new RecordingLayer(QStringLiteral("outer")), QRectF(20, 20, 100, 100)));
        m_inner = static_cast<RecordingLayer*>(addLayer(m_outer, new RecordingLayer(QStringLiteral("inner")), QRectF(40, 40, 40, 40)));
        m_other = static_cast<RecordingLayer*>(addLayer(root, new RecordingLayer(QStringLiteral("other")), QRectF(140, 140, 50, 50)));
        m_handler = m_view->handler();
        m_handler->setPointerLocator([this] { return m_pointer; });
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup()
    {
        m_view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void enterMoveAndExitFollowTheDeepestLayer()
    {
        moveTo(QPointF(30, 170)); // layer point (30, 30): outer's (10, 10)
        QCOMPARE(m_handler->layerUnderMouse(), m_outer);
        moveTo(QPointF(31, 170));
        moveTo(QPointF(75, 125)); // onto inner, at its (15, 15)
        moveTo(QPointF(10, 10)); // the root, which handles nothing
        QCOMPARE(calls, QStringList({"outer entered", "outer entered@10,10", "outer moved", "outer exited", "inner entered", "inner entered@15,15",
                            "inner exited"}));
        QCOMPARE(m_handler->layerUnderMouse()->name(), QStringLiteral("root"));
    }

    void pressesWalkUpToTheFirstThatAnswers()
    {
        // Plain layers that answer nothing, under a superlayer whose delegate does.
        PartialDelegate delegate;
        auto* holder = addLayer(m_view->layer(), new Layer, QRectF(130, 20, 60, 60));
        holder->setName(QStringLiteral("holder"));
        holder->setDelegate(&delegate);
        auto* pressed = addLayer(holder, new Layer, QRectF(10, 10, 20, 20));
        pressed->setName(QStringLiteral("pressed"));

        send(QEvent::MouseButtonPress, QPointF(145, 165)); // layer point (145, 35): pressed's (5, 5)
        QCOMPARE(calls, QStringList{"delegate downLayer pressed"});
        QCOMPARE(m_handler->draggingLayer(), pressed);
        send(QEvent::MouseButtonRelease, QPointF(145, 165));
        calls.clear();
        delegate.answersPress = false;
        send(QEvent::MouseButtonPress, QPointF(145, 165));
        QCOMPARE(calls, QStringList{"delegate downLayer@5,5 pressed"});
    }

    void aDragStaysWithThePressedLayerUntilTheRelease()
    {
        moveTo(QPointF(30, 170));
        send(QEvent::MouseButtonPress, QPointF(30, 170));
        calls.clear();
        // Over another layer while the button is down: no exit, no enter.
        send(QEvent::MouseMove, QPointF(150, 40)); // layer point (150, 160): outer's (130, 140)
        QCOMPARE(calls, QStringList({"outer dragged", "outer dragged@130,140"}));
        send(QEvent::MouseButtonRelease, QPointF(150, 40));
        QCOMPARE(calls.mid(2), QStringList({"outer up", "outer upEvent"}));
        QCOMPARE(m_handler->draggingLayer(), nullptr);
        calls.clear();
        moveTo(QPointF(151, 40));
        QCOMPARE(calls, QStringList({"outer exited", "other entered", "other entered@11,20"}));
    }

    void disablingEndsTheDragAndEnablingLooksAgain()
    {
        moveTo(QPointF(30, 170));
        send(QEvent::MouseButtonPress, QPointF(30, 170));
        calls.clear();
        m_handler->setDisabled(true);
        QCOMPARE(calls, QStringList({"outer up", "outer upEvent", "outer exited"}));
        calls.clear();
        moveTo(QPointF(150, 40));
        send(QEvent::MouseButtonPress, QPointF(150, 40));
        QVERIFY(calls.isEmpty());
        m_handler->setDisabled(false);
        QCOMPARE(calls, QStringList({"other entered", "other entered@10,20"}));
    }

    void aLayerSlidingUnderAStillPointerIsEntered()
    {
        m_pointer = QPointF(100, 100); // layer point (100, 100): inside outer at (80, 80)
        m_outer->setPosition(QPointF(-100, -100));
        m_handler->update();
        QCOMPARE(m_handler->layerUnderMouse()->name(), QStringLiteral("root"));
        m_handler->setUpdatesPermanently(true);
        QVERIFY(m_handler->updatesPermanently());
        m_outer->setPosition(QPointF(70, 70));
        QTRY_COMPARE(m_handler->layerUnderMouse(), m_outer);
        m_handler->dispose();
        QVERIFY(!m_handler->updatesPermanently());
    }

    void wheelAndKeysWalkUpTheTree()
    {
        PartialDelegate delegate;
        m_view->layer()->setDelegate(&delegate);
        auto* plain = addLayer(m_outer, new Layer, QRectF(0, 0, 20, 20));
        moveTo(QPointF(30, 170)); // over plain, inside outer
        QCOMPARE(m_handler->layerUnderMouse(), plain);
        QWheelEvent wheel(QPointF(30, 170), m_view->mapToGlobal(QPointF(30, 170)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view.get(), &wheel);
        QCOMPARE(calls.last(), QStringLiteral("outer wheel 0,1"));

        // Nothing under the pointer: the root's delegate takes the key, told of no layer.
        m_pointer = QPointF(-50, -50);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view.get(), &key);
        QCOMPARE(calls.last(), QStringLiteral("delegate keyDown none"));
    }

    void aDisposedViewHasNoHandler()
    {
        QPointer<LayerMouseHandler> handler = m_handler;
        m_view->dispose();
        QCOMPARE(m_view->handler(), nullptr);
        QTRY_VERIFY(!handler);
        moveTo(QPointF(30, 170));
        QVERIFY(calls.isEmpty());
    }
};

LORVENDALE_TEST_MAIN(LayerMouseHandlerTest)
#include "tst_layermousehandler.moc"
