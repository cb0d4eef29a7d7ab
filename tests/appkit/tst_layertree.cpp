#include "support/TestEnvironment.h"

#include "platform/appkit/layers/Layer.h"
#include "platform/appkit/layers/LayerAnimation.h"
#include "platform/appkit/layers/LayerClock.h"
#include "platform/appkit/layers/LayerRenderer.h"
#include "platform/appkit/layers/LayerTransaction.h"
#include "platform/appkit/layers/LayerTransform.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <numbers>

using namespace appkit;

namespace {

constexpr double pi = std::numbers::pi;

bool near(double a, double b, double tolerance = 1e-4)
{
    return std::abs(a - b) <= tolerance;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-4)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

Layer* makeLayer(Layer* superlayer, const QRectF& frame, const QString& name = {})
{
    auto* layer = new Layer;
    layer->setName(name);
    layer->setFrame(frame);
    if (superlayer)
        superlayer->addSublayer(layer);
    return layer;
}

// A layer whose preferred size is fixed, as text layers' is.
class SizedLayer : public Layer {
public:
    explicit SizedLayer(const QSizeF& size) : m_size(size) {}
    QSizeF preferredFrameSize() const override { return m_size; }

private:
    QSizeF m_size;
};

// Records the animation calls it receives and may answer actions.
class RecordingDelegate : public QObject, public LayerDelegate, public AnimationDelegate {
public:
    std::optional<LayerAction> actionForLayer(Layer*, const QString& key) override
    {
        if (key == silencedKey)
            return LayerAction();
        return std::nullopt;
    }
    void animationDidStop(const LayerAnimation& animation, bool finished) override { stops.append({animation.keyPath(), finished}); }

    QString silencedKey;
    QList<QPair<QString, bool>> stops;
};

// A panel that pops up when added, as the cloud details do.
class PoppingLayer : public Layer {
public:
    LayerAction actionForKey(const QString& key) override
    {
        if (key != layerkeys::onOrderIn)
            return {};
        auto pop = std::make_shared<KeyframeAnimation>(layerkeys::transform);
        QVariantList scales;
        for (const double scale : {0.01, 1.15, 0.95, 1.0})
            scales.append(QVariant::fromValue(transform3d::scaling(scale, scale)));
        pop->setValues(scales);
        pop->setKeyTimes({0, 0.5, 0.8, 1});
        pop->setDuration(0.75);
        return pop;
    }
};

double scaleX(const QVariant& transform)
{
    return transform3d::decompose(transform.value<QMatrix4x4>()).scale.x();
}

} // namespace

class LayerTreeTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<ManualLayerClock> m_clock;

    // Draws the tree once, which lets its later changes animate.
    static void present(Layer& root) { LayerRenderer::renderToImage(root, QSize(10, 10), 1, LayerClock::currentTime()); }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_shared<ManualLayerClock>(100);
        LayerClock::replaceShared(m_clock);
    }
    void cleanup() { LayerClock::replaceShared(nullptr); }

    void frameFollowsPositionAnchorAndBounds()
    {
        Layer layer;
        layer.setBounds(QRectF(0, 0, 100, 50));
        layer.setPosition(QPointF(200, 100));
        QCOMPARE(layer.frame(), QRectF(150, 75, 100, 50));
        layer.setAnchorPoint(QPointF(0, 0));
        QCOMPARE(layer.frame(), QRectF(200, 100, 100, 50));
        layer.setFrame(QRectF(10, 20, 30, 40));
        QCOMPARE(layer.position(), QPointF(10, 20));
        QCOMPARE(layer.bounds(), QRectF(0, 0, 30, 40));
        // A turned layer's frame encloses its turned bounds.
        layer.setAnchorPoint(QPointF(0.5, 0.5));
        layer.setFrame(QRectF(0, 0, 100, 20));
        layer.setTransform(transform3d::rotation(pi / 2, 0, 0, 1));
        const QRectF turned = layer.frame();
        QVERIFY(near(turned.x(), 40) && near(turned.y(), -40) && near(turned.width(), 20) && near(turned.height(), 100));
    }

    void hitTestingGoesThroughTransforms()
    {
        Layer root;
        root.setFrame(QRectF(0, 0, 400, 400));
        // A bar 100 wide and 20 high, turned upright about its centre at (200, 200).
        Layer* bar = makeLayer(&root, QRectF(150, 190, 100, 20), QStringLiteral("bar"));
        bar->setTransform(transform3d::rotation(pi / 2, 0, 0, 1));
        // Its right end, which the turn brings to the top.
        Layer* tip = makeLayer(bar, QRectF(80, 0, 20, 20), QStringLiteral("tip"));

        QCOMPARE(root.hitTest(QPointF(200, 160)), bar);
        QCOMPARE(root.hitTest(QPointF(200, 245)), tip);
        QCOMPARE(root.hitTest(QPointF(245, 200)), &root); // where the bar lay before the turn
        QVERIFY(near(bar->convertPointFromLayer(QPointF(200, 245), &root), QPointF(95, 10)));
        QVERIFY(near(tip->convertPointToLayer(QPointF(10, 10), &root), QPointF(200, 240)));
        QCOMPARE(root.hitTest(QPointF(500, 500)), nullptr);

        // Hidden layers and what their superlayer clips away are not hit.
        tip->setHidden(true);
        QCOMPARE(root.hitTest(QPointF(200, 245)), bar);
        tip->setHidden(false);
        tip->setPosition(QPointF(130, 10));
        bar->setMasksToBounds(true);
        QCOMPARE(root.hitTest(QPointF(200, 280)), &root);
        bar->setMasksToBounds(false);
        QCOMPARE(root.hitTest(QPointF(200, 280)), tip);

        // A turn about the y axis narrows the bar to half its width.
        bar->setTransform(transform3d::rotation(pi / 3, 0, 1, 0));
        tip->removeFromSuperlayer();
        QCOMPARE(root.hitTest(QPointF(220, 200)), bar);
        QCOMPARE(root.hitTest(QPointF(230, 200)), &root);
    }

    void sublayerTransformAndFlippedGeometryPlaceSublayers()
    {
        Layer root;
        root.setFrame(QRectF(0, 0, 200, 100));
        Layer* inner = makeLayer(&root, QRectF(0, 0, 10, 10));
        // A shift of the whole content, as a scrolled timeline does.
        root.setSublayerTransform(transform3d::translation(0, 30));
        QCOMPARE(root.hitTest(QPointF(5, 35)), inner);
        QCOMPARE(root.hitTest(QPointF(5, 5)), &root);
        root.setSublayerTransform(QMatrix4x4());
        root.setGeometryFlipped(true);
        QCOMPARE(root.hitTest(QPointF(5, 95)), inner);
        QCOMPARE(root.hitTest(QPointF(5, 5)), &root);
    }

    void constraintsLayOutSiblingsInDependencyOrder()
    {
        Layer page;
        page.setFrame(QRectF(0, 0, 400, 300));
        page.setLayoutManager(std::make_unique<ConstraintLayoutManager>());
        using A = ConstraintAttribute;
        const QString super = LayerConstraint::superlayer;
        // Added first, it depends on the two below.
        Layer* diagram = makeLayer(&page, QRectF(0, 0, 1, 1), QStringLiteral("diagram"));
        diagram->setConstraints({LayerConstraint::make(A::MinX, super, A::MinX, 10), LayerConstraint::make(A::MaxX, super, A::MaxX, -10),
            LayerConstraint::make(A::MinY, super, A::MinY, 10), LayerConstraint::make(A::MaxY, QStringLiteral("period"), A::MinY, -10)});
        auto* period = new SizedLayer(QSizeF(50, 20));
        period->setName(QStringLiteral("period"));
        page.addSublayer(period);
        period->setConstraints({LayerConstraint::make(A::MinX, super, A::MinX, 10), LayerConstraint::make(A::MaxX, super, A::MaxX, -10),
            LayerConstraint::make(A::MaxY, QStringLiteral("title"), A::MinY, -10)});
        auto* title = new SizedLayer(QSizeF(100, 40));
        title->setName(QStringLiteral("title"));
        page.addSublayer(title);
        title->setConstraints({LayerConstraint::make(A::MidX, super, A::MidX), LayerConstraint::make(A::MaxY, super, A::MaxY, -10)});

        page.layoutIfNeeded();
        QCOMPARE(title->frame(), QRectF(150, 250, 100, 40));
        QCOMPARE(period->frame(), QRectF(10, 220, 380, 20));
        QCOMPARE(diagram->frame(), QRectF(10, 10, 380, 200));
        QVERIFY(!page.needsLayout());

        // A new size lays the page out again.
        page.setFrame(QRectF(0, 0, 600, 500));
        page.layoutIfNeeded();
        QCOMPARE(title->frame(), QRectF(250, 450, 100, 40));
        QCOMPARE(diagram->frame(), QRectF(10, 10, 580, 400));
    }

    void autoresizingFollowsTheSuperlayerAndTheMaskedLayer()
    {
        Layer outer;
        outer.setFrame(QRectF(0, 0, 100, 100));
        Layer* filling = makeLayer(&outer, QRectF(10, 10, 80, 80));
        filling->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        Layer* pinned = makeLayer(&outer, QRectF(70, 0, 30, 10));
        pinned->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
        auto* mask = new Layer;
        mask->setFrame(QRectF(0, 0, 100, 100));
        mask->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        outer.setMask(mask);

        outer.setBounds(QRectF(0, 0, 200, 150));
        QCOMPARE(filling->frame(), QRectF(10, 10, 180, 130));
        QCOMPARE(pinned->frame(), QRectF(170, 0, 30, 10));
        QCOMPARE(mask->frame(), QRectF(0, 0, 200, 150));
        QCOMPARE(mask->rootLayer(), &outer);
    }

    void keyPathsReachPartsOfValues()
    {
        Layer layer;
        layer.setValueForKeyPath(QStringLiteral("transform.rotation.z"), pi / 2);
        QVERIFY(near(layer.valueForKeyPath(QStringLiteral("transform.rotation.z")).toDouble(), pi / 2));
        QVERIFY(near(layer.transform().map(QPointF(1, 0)), QPointF(0, 1)));
        // Scaling keeps the turn.
        layer.setValueForKeyPath(QStringLiteral("transform.scale.x"), 2.0);
        QVERIFY(near(layer.transform().map(QPointF(1, 0)), QPointF(0, 2)));
        QVERIFY(near(layer.valueForKeyPath(QStringLiteral("transform.rotation")).toDouble(), pi / 2));

        layer.setValueForKeyPath(QStringLiteral("bounds.size.width"), 30.0);
        layer.setValueForKeyPath(QStringLiteral("position.y"), 7.0);
        QCOMPARE(layer.bounds().width(), 30.0);
        QCOMPARE(layer.position(), QPointF(0, 7));

        layer.setFilters({LayerFilter{QStringLiteral("blur"), 10}});
        layer.setValueForKeyPath(QStringLiteral("filters.blur.inputRadius"), 0.0);
        QCOMPARE(layer.filters().first().inputRadius, 0.0);
        QVERIFY(!layer.valueForKeyPath(QStringLiteral("filters.glow.inputRadius")).isValid());
        QVERIFY(!layer.valueForKeyPath(QStringLiteral("nonsense")).isValid());
    }

    void explicitAnimationsAreSampledOnTheClock_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("expected");
        // Opacity from 0 to 1 in 2 s, eased out, starting 1 s after being added.
        const TimingFunction easeOut = TimingFunction::easeOut();
        QTest::newRow("before the start") << 0.5 << 0.25; // the model value shows
        QTest::newRow("start") << 1.0 << 0.0;
        QTest::newRow("a quarter") << 1.5 << easeOut.valueAt(0.25);
        QTest::newRow("half") << 2.0 << easeOut.valueAt(0.5);
        QTest::newRow("end") << 3.0 << 0.25;
        QTest::newRow("long after") << 9.0 << 0.25;
    }
    void explicitAnimationsAreSampledOnTheClock()
    {
        QFETCH(double, elapsed);
        QFETCH(double, expected);
        Layer layer;
        layer.setOpacity(0.25);
        BasicAnimation fade(layerkeys::opacity);
        fade.setFromValue(0.0);
        fade.setToValue(1.0);
        fade.setDuration(2);
        fade.setBeginTime(m_clock->now() + 1);
        fade.setTimingFunction(TimingFunction::easeOut());
        layer.addAnimation(fade, QStringLiteral("fade"));
        const double added = m_clock->now();
        QVERIFY(near(layer.presentationValueAt(layerkeys::opacity, added + elapsed).toDouble(), expected));
        QCOMPARE(layer.opacity(), 0.25);
    }

    void repeatsReversesFillsAndKeyframes()
    {
        Layer layer;
        // A pulse: 1 to 0.6 and back, twice.
        BasicAnimation pulse(layerkeys::opacity);
        pulse.setFromValue(1.0);
        pulse.setToValue(0.6);
        pulse.setDuration(1);
        pulse.setAutoreverses(true);
        pulse.setRepeatCount(2);
        layer.addAnimation(pulse, QStringLiteral("pulse"));
        const double start = m_clock->now();
        const QList<QPair<double, double>> pulseSamples{{0.5, 0.8}, {1.0, 0.6}, {1.5, 0.8}, {2.5, 0.8}, {3.0, 0.6}, {3.99, 0.996}};
        for (const auto& [time, value] : pulseSamples)
            QVERIFY2(near(layer.presentationValueAt(layerkeys::opacity, start + time).toDouble(), value, 1e-3), qPrintable(QString::number(time)));
        QCOMPARE(layer.presentationValueAt(layerkeys::opacity, start + 4.5).toDouble(), 1.0);

        // Held at its end when it fills forwards and stays.
        BasicAnimation hold(layerkeys::position);
        hold.setToValue(QPointF(10, 20));
        hold.setDuration(1);
        hold.setFillMode(LayerAnimation::FillMode::Forwards);
        hold.setRemovedOnCompletion(false);
        layer.addAnimation(hold, QStringLiteral("hold"));
        QCOMPARE(layer.presentationValueAt(layerkeys::position, start + 0.5).toPointF(), QPointF(5, 10));
        QVERIFY(!layer.advanceAnimations(start + 5));
        QCOMPARE(layer.animationKeys(), QStringList{QStringLiteral("hold")});
        QCOMPARE(layer.presentationValueAt(layerkeys::position, start + 5).toPointF(), QPointF(10, 20));

        // Keyframes through scales at their key times.
        PoppingLayer panel;
        const auto pop = std::static_pointer_cast<const KeyframeAnimation>(panel.actionForKey(layerkeys::onOrderIn));
        panel.addAnimation(*pop, QStringLiteral("pop"));
        const QList<QPair<double, double>> popSamples{{0.0, 0.01}, {0.1875, 0.58}, {0.375, 1.15}, {0.6, 0.95}, {0.675, 0.975}};
        for (const auto& [time, scale] : popSamples)
            QVERIFY2(near(scaleX(panel.presentationValueAt(layerkeys::transform, start + time)), scale, 1e-3), qPrintable(QString::number(time)));
    }

    void implicitAnimationsFollowTheTransaction()
    {
        Layer root;
        root.setFrame(QRectF(0, 0, 10, 10));
        Layer* layer = makeLayer(&root, QRectF(0, 0, 10, 10));
        // Not drawn yet: changes take effect at once.
        layer->setOpacity(0.5);
        QVERIFY(!layer->hasAnimations());
        present(root);

        const double start = m_clock->now();
        layer->setOpacity(0);
        QCOMPARE(layer->opacity(), 0.0);
        QCOMPARE(layer->animationKeys(), QStringList{layerkeys::opacity});
        const double halfway = 0.5 - 0.5 * TimingFunction::standard().valueAt(0.5);
        QVERIFY(near(layer->presentationValueAt(layerkeys::opacity, start + LayerTransaction::defaultAnimationDuration / 2).toDouble(), halfway));

        // Changed again midway, it continues from what shows.
        m_clock->advance(0.125);
        layer->setOpacity(1);
        QVERIFY(near(layer->presentationValueAt(layerkeys::opacity, m_clock->now()).toDouble(), halfway));

        {
            const LayerTransaction::Scope noTime(LayerTransaction::withDuration(0));
            layer->setPosition(QPointF(50, 50));
            QVERIFY(!layer->animationForKey(layerkeys::position));
            {
                // Inner settings win; what they leave unset comes from outside.
                const LayerTransaction::Scope slow(LayerTransaction::withoutActions());
                QCOMPARE(LayerTransaction::animationDuration(), 0.0);
                layer->setBounds(QRectF(0, 0, 20, 20));
            }
            QVERIFY(!layer->animationForKey(layerkeys::bounds));
        }
        {
            const LayerTransaction::Scope slow(LayerTransaction::withDuration(2));
            layer->setPosition(QPointF(0, 0));
            QCOMPARE(layer->animationForKey(layerkeys::position)->duration(), 2.0);
        }
        QCOMPARE(LayerTransaction::animationDuration(), LayerTransaction::defaultAnimationDuration);
    }

    void turnsInterpolateAsTurns()
    {
        Layer root;
        Layer* image = makeLayer(&root, QRectF(0, 0, 100, 100));
        image->setTransform(transform3d::rotation(1.2, 0, 1, 0));
        present(root);
        const double start = m_clock->now();
        {
            const LayerTransaction::Scope turning(LayerTransaction::withDuration(0.4));
            LayerTransaction::setAnimationTimingFunction(TimingFunction::linear());
            image->setTransform(transform3d::rotation(-1.2, 0, 1, 0));
        }
        // Halfway the image faces the viewer at full width rather than collapsing.
        const QMatrix4x4 halfway = root.sublayers().first()->presentationValueAt(layerkeys::transform, start + 0.2).value<QMatrix4x4>();
        QVERIFY(near(halfway.map(QVector3D(1, 0, 0)).x(), 1, 1e-3));
    }

    void actionsComeFromTheDelegateAndTheLayer()
    {
        Layer root;
        root.setFrame(QRectF(0, 0, 100, 100));
        RecordingDelegate delegate;
        delegate.silencedKey = layerkeys::opacity;
        Layer* layer = makeLayer(&root, QRectF(0, 0, 10, 10));
        layer->setDelegate(&delegate);
        present(root);
        // The delegate's null action silences the key.
        layer->setOpacity(0.3);
        QVERIFY(!layer->hasAnimations());
        layer->setAction(layerkeys::position, LayerAction());
        layer->setPosition(QPointF(3, 3));
        QVERIFY(!layer->hasAnimations());

        // A layer added to a drawn tree runs its order-in action.
        auto* panel = new PoppingLayer;
        root.addSublayer(panel);
        QVERIFY(panel->animationForKey(layerkeys::onOrderIn));
        auto* quiet = new PoppingLayer;
        {
            const LayerTransaction::Scope immediate(LayerTransaction::withoutActions());
            root.addSublayer(quiet);
        }
        QVERIFY(!quiet->hasAnimations());
    }

    void animationDelegatesHearOfTheEndLater()
    {
        Layer layer;
        RecordingDelegate delegate;
        BasicAnimation fade(layerkeys::opacity);
        fade.setToValue(0.0);
        fade.setDuration(1);
        fade.setDelegate(&delegate);
        layer.addAnimation(fade, QStringLiteral("fade"));
        BasicAnimation slide(layerkeys::position);
        slide.setToValue(QPointF(1, 1));
        slide.setDuration(1);
        slide.setDelegate(&delegate);
        layer.addAnimation(slide, QStringLiteral("slide"));
        // Replaced before its end: not finished.
        layer.addAnimation(slide, QStringLiteral("slide"));

        QVERIFY(layer.advanceAnimations(m_clock->now() + 0.5));
        QVERIFY(!layer.advanceAnimations(m_clock->now() + 1.5));
        QVERIFY(!layer.hasAnimations());
        QVERIFY(delegate.stops.isEmpty()); // told on a later turn
        QTRY_COMPARE(delegate.stops.size(), 3);
        QCOMPARE(delegate.stops.at(0), qMakePair(layerkeys::position, false));
        QVERIFY(delegate.stops.contains(qMakePair(layerkeys::opacity, true)));
        QVERIFY(delegate.stops.contains(qMakePair(layerkeys::position, true)));
    }

    void detachedLayersGoUnlessKept()
    {
        Layer root;
        Layer* dropped = makeLayer(&root, QRectF(0, 0, 1, 1));
        Layer* moved = makeLayer(&root, QRectF(0, 0, 1, 1));
        Layer* kept = makeLayer(&root, QRectF(0, 0, 1, 1));
        QPointer<Layer> droppedWatch = dropped;
        QPointer<Layer> movedWatch = moved;
        QPointer<Layer> keptWatch = kept;
        dropped->removeFromSuperlayer();
        // Taken out and put back in one turn, as a layer brought to the front.
        moved->removeFromSuperlayer();
        root.addSublayer(moved);
        kept->removeFromSuperlayer();
        kept->setParent(this);
        QTRY_VERIFY(!droppedWatch);
        QVERIFY(movedWatch);
        QVERIFY(keptWatch);
        QCOMPARE(root.sublayers(), QList<Layer*>{moved});
        delete kept;

        // A layer never becomes its own descendant.
        Layer* child = makeLayer(&root, QRectF());
        child->addSublayer(&root);
        QCOMPARE(root.superlayer(), nullptr);
    }
};

LORVENDALE_TEST_MAIN(LayerTreeTest)
#include "tst_layertree.moc"
