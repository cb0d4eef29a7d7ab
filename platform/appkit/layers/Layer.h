#pragma once

#include "LayerConstraint.h"
#include "LayerDelegate.h"
#include "LayerState.h"

#include "platform/appkit/Autoresizing.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTransform>

#include <functional>
#include <memory>

class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace appkit {

class LayerAnimation;
class LayerLayoutManager;

// A node of a tree of drawn layers. A layer has a rectangle of its own (bounds), placed in its
// superlayer by its position, anchor point and transform, and draws a background, an image or
// content of its own, its sublayers and a border, with opacity, masks, shadows and filters.
// Coordinates grow to the right and upwards, angles turn counterclockwise.
//
// Ownership: the superlayer owns its sublayers (as their QObject parent) and a layer owns its
// mask. A layer that leaves its superlayer and is neither added elsewhere nor given a QObject
// parent before control returns to the event loop is deleted then.
//
// Changes of animatable values animate by the layer's action for the key (see actionForKey)
// once the layer has been drawn, unless the transaction (LayerTransaction) says otherwise.
// Layers live on the main thread.
class Layer : public QObject {
    Q_OBJECT
public:
    // How contents fill the bounds.
    enum class ContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center };

    explicit Layer(QObject* parent = nullptr);
    ~Layer() override;

    // Tree
    Layer* superlayer() const;
    // Back to front, in the order of adding; zPosition reorders them when drawn.
    const QList<Layer*>& sublayers() const { return m_sublayers; }
    void addSublayer(Layer* layer);
    void insertSublayer(Layer* layer, qsizetype index);
    void insertSublayerBelow(Layer* layer, Layer* sibling);
    void insertSublayerAbove(Layer* layer, Layer* sibling);
    void replaceSublayer(Layer* old, Layer* replacement);
    void removeFromSuperlayer();
    // The topmost layer above this one (itself when it has no superlayer); a mask counts as
    // part of the layer it masks.
    Layer* rootLayer() const;
    bool isDescendantOf(const Layer* layer) const;
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    // The first direct sublayer of that name.
    Layer* sublayerNamed(const QString& name) const;

    // Geometry
    QRectF bounds() const { return m_state.bounds; }
    void setBounds(const QRectF& bounds);
    QPointF position() const { return m_state.position; }
    void setPosition(const QPointF& position);
    // The point of the bounds, as fractions of its size, that sits at the position and about
    // which the layer turns and scales.
    QPointF anchorPoint() const { return m_state.anchorPoint; }
    void setAnchorPoint(const QPointF& point);
    double zPosition() const { return m_state.zPosition; }
    void setZPosition(double z);
    // The transformed bounds as a rectangle in the superlayer; setting it sets the position and
    // the size of the bounds.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QMatrix4x4 transform() const { return m_state.transform; }
    void setTransform(const QMatrix4x4& transform);
    // Applied to the sublayers about the anchor point, before they are flattened into this
    // layer: a perspective here makes turned sublayers recede.
    QMatrix4x4 sublayerTransform() const { return m_state.sublayerTransform; }
    void setSublayerTransform(const QMatrix4x4& transform);
    // Sublayers are placed with the y axis pointing down.
    bool isGeometryFlipped() const { return m_geometryFlipped; }
    void setGeometryFlipped(bool flipped);
    // How the layer follows a change of its superlayer's size (a mask: of the layer it masks).
    // The "top" margin flags mean the low y edge, the "bottom" ones the high edge.
    AutoresizingMask autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(AutoresizingMask mask) { m_autoresizingMask = mask; }

    // Appearance
    double opacity() const { return m_state.opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return m_state.hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return m_state.masksToBounds; }
    void setMasksToBounds(bool masks);
    QColor backgroundColor() const { return m_state.backgroundColor; }
    void setBackgroundColor(const QColor& colour);
    double cornerRadius() const { return m_state.cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_state.borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_state.borderColor; }
    void setBorderColor(const QColor& colour);
    QColor shadowColor() const { return m_state.shadowColor; }
    void setShadowColor(const QColor& colour);
    double shadowOpacity() const { return m_state.shadowOpacity; }
    void setShadowOpacity(double opacity);
    QSizeF shadowOffset() const { return m_state.shadowOffset; }
    void setShadowOffset(const QSizeF& offset);
    double shadowRadius() const { return m_state.shadowRadius; }
    void setShadowRadius(double radius);
    QList<LayerFilter> filters() const { return m_state.filters; }
    void setFilters(const QList<LayerFilter>& filters);
    // The alpha of the mask, placed in this layer's bounds coordinates, cuts out what shows of
    // the layer and its sublayers. The layer takes the mask; none removes it.
    Layer* mask() const { return m_mask; }
    void setMask(Layer* mask);

    // An image shown in the bounds instead of drawn content.
    QImage contents() const { return m_contents; }
    void setContents(const QImage& image);
    ContentsGravity contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(ContentsGravity gravity);

    // Any known value by key path (see LayerState), animated like the setters above.
    QVariant valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QString& keyPath, const QVariant& value);
    const LayerState& modelState() const { return m_state; }

    // Drawn content: drawInContext runs when the layer was marked for display, and its picture is
    // kept until it is marked again.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    bool drawsContent() const { return m_drawsContent; }
    bool needsDisplayOnBoundsChange() const { return m_needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool needs) { m_needsDisplayOnBoundsChange = needs; }
    // Draws the content, in the layer's bounds coordinates with the y axis pointing up: here the
    // delegate's drawLayer.
    virtual void drawInContext(QPainter& painter);

    // Layout runs before the tree is drawn or hit-tested, for layers marked for it: their size
    // changed, their sublayers or constraints changed, or they were asked.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out this layer when marked, then its sublayers.
    void layoutIfNeeded();
    // The delegate's layout, or else the layout manager's.
    virtual void layoutSublayers();
    LayerLayoutManager* layoutManager() const { return m_layoutManager.get(); }
    void setLayoutManager(std::unique_ptr<LayerLayoutManager> manager);
    const QList<LayerConstraint>& constraints() const { return m_constraints; }
    void addConstraint(const LayerConstraint& constraint);
    void setConstraints(const QList<LayerConstraint>& constraints);
    // The size the layer would like; the bounds' size here.
    virtual QSizeF preferredFrameSize() const;

    // Delegate: a QObject that offers LayerDelegate, held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate);
    LayerDelegate* layerDelegate() const;

    // Hit testing: the deepest visible layer at the point, given in the superlayer's
    // coordinates; none when the point misses this layer and all below it.
    virtual Layer* hitTest(const QPointF& pointInSuperlayer);
    // Whether the point, in the layer's own coordinates, lies on the layer.
    virtual bool containsPoint(const QPointF& point) const;
    // Coordinates between layers of one tree (from or to none: the root's superlayer).
    QPointF convertPointFromLayer(const QPointF& point, const Layer* layer) const;
    QPointF convertPointToLayer(const QPointF& point, const Layer* layer) const;
    QRectF convertRectFromLayer(const QRectF& rect, const Layer* layer) const;
    QPointF convertPointFromSuperlayer(const QPointF& point) const;
    // This layer's coordinates into its superlayer's, the superlayer's sublayer transform
    // included, flattened into the plane.
    QTransform transformToSuperlayer() const;

    // Actions: the delegate's answer, else the action stored for the key, else the default (an
    // animation from the value shown to the new one for animatable keys).
    virtual LayerAction actionForKey(const QString& key);
    void setAction(const QString& key, const LayerAction& action);
    static LayerAction defaultActionForKey(const QString& key);

    // Animations: a copy of the animation runs under the key, replacing one of the same key.
    void addAnimation(const LayerAnimation& animation, const QString& key);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    const LayerAnimation* animationForKey(const QString& key) const;
    QStringList animationKeys() const;
    bool hasAnimations() const { return !m_animations.isEmpty(); }
    // The values as they show at the time, or on the shared layer clock now.
    LayerState presentationState(double time) const;
    QVariant presentationValue(const QString& keyPath) const;
    QVariant presentationValueAt(const QString& keyPath, double time) const;
    // Tells the animations of the tree the time: those that started or ended let their
    // delegates know, and those that ended and are removed on completion go. True while any of
    // the tree still changes.
    bool advanceAnimations(double time);

    // Whether the layer has been drawn; only drawn layers animate their changes.
    bool hasBeenPresented() const { return m_presented; }
    void markPresented() { m_presented = true; }

    // Pointer and key calls of a layer event router. Each answers whether the layer handles that
    // call; the base handles none. Points are in the layer's coordinates, deltas are
    // (horizontal, vertical).
    virtual bool mouseEntered();
    virtual bool mouseEnteredAt(const QPointF& point);
    virtual bool mouseExited();
    virtual bool mouseMoved();
    virtual bool mouseMovedAt(const QPointF& point);
    virtual bool mouseDown();
    virtual bool mouseDownAt(const QPointF& point);
    virtual bool mouseDragged();
    virtual bool mouseDraggedAt(const QPointF& point);
    virtual bool mouseUp();
    virtual bool mouseUpAt(const QPointF& point);
    virtual bool mouseUpEvent(QMouseEvent* event);
    virtual bool scrollWheel(const QSizeF& delta);
    virtual bool swipe(const QSizeF& delta);
    virtual bool keyDown(QKeyEvent* event);
    virtual bool keyUp(QKeyEvent* event);

    // The picture of drawn content kept between frames, at the scale it was drawn for.
    struct ContentCache {
        QImage image;
        double scale = 0;
    };
    ContentCache& contentCache() { return m_contentCache; }
    void contentDrawn() { m_needsDisplay = false; }

Q_SIGNALS:
    // Sent by the root of a tree when something of the tree must be drawn again; once until
    // the host takes the request with redrawTaken().
    void redrawRequested();

public:
    void redrawTaken() { m_redrawRequested = false; }

protected:
    // Asks the root to have the tree drawn again.
    void requestRedraw();
    // A change of one value, with its action; false when the value stayed.
    bool changeValue(const QString& keyPath, const QVariant& value);

private:
    struct RunningAnimation {
        QString key;
        std::shared_ptr<LayerAnimation> animation;
        bool startAnnounced = false;
        bool stopAnnounced = false;
    };

    void adopt(Layer* layer);
    void releaseLater();
    void runAction(const QString& key, const QVariant& shownValue);
    void boundsChanged(const QSizeF& oldSize);
    void resizeWithOldSuperlayerSize(const QSizeF& oldSize, const QSizeF& newSize);
    void announceStart(const RunningAnimation& running);
    void announceStop(const RunningAnimation& running, bool finished);
    void runOrderInAction(Layer* layer);
    QTransform transformToRootSpace() const;
    QList<Layer*> sublayersFrontToBack() const;

    LayerState m_state;
    QPointer<Layer> m_superlayer;
    QPointer<Layer> m_maskedLayer;
    QList<Layer*> m_sublayers;
    Layer* m_mask = nullptr;
    QPointer<QObject> m_delegate;
    QImage m_contents;
    ContentsGravity m_contentsGravity = ContentsGravity::Resize;
    ContentCache m_contentCache;
    QHash<QString, LayerAction> m_actions;
    QList<RunningAnimation> m_animations;
    std::unique_ptr<LayerLayoutManager> m_layoutManager;
    QList<LayerConstraint> m_constraints;
    AutoresizingMask m_autoresizingMask;
    bool m_geometryFlipped = false;
    bool m_needsDisplay = false;
    bool m_drawsContent = false;
    bool m_needsDisplayOnBoundsChange = false;
    bool m_needsLayout = false;
    bool m_presented = false;
    bool m_redrawRequested = false;
};

// Arranges the sublayers of the layers that hold it.
class LayerLayoutManager {
public:
    virtual ~LayerLayoutManager();
    virtual void layoutSublayers(Layer& layer) = 0;
};

// Frames the sublayers by their constraints (Layer::constraints), each after the siblings it
// refers to. An axis with a size constraint or two edge constraints gets its extent from them,
// else from the layer's preferred size; later constraints of one attribute win.
class ConstraintLayoutManager : public LayerLayoutManager {
public:
    void layoutSublayers(Layer& layer) override;
};

// How a layer's geometry maps its coordinates into its superlayer's, given the values shown.
namespace layergeometry {
// Position, transform and anchor point of the layer.
QMatrix4x4 placement(const LayerState& state);
// What the superlayer adds for its sublayers: its sublayer transform about its anchor point
// and a flipped y axis.
QMatrix4x4 sublayerPlacement(const LayerState& superlayerState, bool geometryFlipped);
// Back to front as drawn: by the z positions given, then in the order of the list.
QList<Layer*> inDrawingOrder(const QList<Layer*>& layers, const std::function<double(const Layer*)>& zPosition);
} // namespace layergeometry

} // namespace appkit
