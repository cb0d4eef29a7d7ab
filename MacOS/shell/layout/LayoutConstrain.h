#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class LayoutManager;

// Ties one edge, centre or size of a target view to a value read from one or more relative
// views, plus an offset. Each enabled manager that holds the constraint applies it again
// whenever the target or a relative view changes its frame.
//
// Relative attributes (read from each relative view's rectangle in the target's superview):
// 0 smallest left edge, 1 mean horizontal centre, 2 largest right edge, 3 smallest top edge,
// 4 mean vertical centre, 5 largest bottom edge, 6 largest width, 7 largest height.
// Target attributes (V the value, O the offset): 0 left edge at V+O, 1 horizontal centre at V+O,
// 2 right edge at V+O, 3 top edge at V+O, 4 vertical centre at V+O, 5 bottom edge at V+O (these
// keep the size), 6 width V+O, 7 height V+O, 8 right edge at V+O keeping the left edge, 9 the
// minimum width of a LayoutTargetMinWidth view becomes V, 10 left edge at V+O keeping the right
// edge, 11 top edge at V+O keeping the bottom edge, 12 bottom edge at V+O keeping the top edge.
class LayoutConstrain : public QObject,
                        public LoggingAdditions,
                        public foundation::Disposable,
                        public std::enable_shared_from_this<LayoutConstrain> {
    Q_OBJECT
public:
    using Pointer = std::shared_ptr<LayoutConstrain>;

    static Pointer constrain(QWidget* target, int targetAttribute, const QList<QWidget*>& relativeViews, int relativeAttribute, float offset = 0);
    static Pointer constrain(QWidget* target, int targetAttribute, QWidget* relativeView, int relativeAttribute, float offset = 0);

    LayoutConstrain();
    ~LayoutConstrain() override;

    QWidget* targetView() const { return m_targetView; }
    void setTargetView(QWidget* view) { m_targetView = view; }
    int targetAttribute() const { return m_targetAttribute; }
    void setTargetAttribute(int attribute) { m_targetAttribute = attribute; }
    QList<QWidget*> relativeViews() const;
    void setRelativeViews(const QList<QWidget*>& views);
    // The last relative view; setting it leaves it the only one.
    QWidget* relativeView() const;
    void setRelativeView(QWidget* view);
    int relativeAttribute() const { return m_relativeAttribute; }
    void setRelativeAttribute(int attribute) { m_relativeAttribute = attribute; }
    float offset() const { return m_offset; }
    void setOffset(float offset) { m_offset = offset; }

    // The managers that hold the constraint while enabled, one entry per startObserving().
    void startObserving(LayoutManager* manager);
    void stopObserving(LayoutManager* manager);
    void updateObserving();
    bool isObserving() const { return m_observing; }
    int layoutManagerCount() const { return int(m_layoutManagers.size()); }

    void dispose() override;

private:
    void frameChanged();

    QPointer<QWidget> m_targetView;
    int m_targetAttribute = 0;
    QList<QPointer<QWidget>> m_relativeViews;
    int m_relativeAttribute = 0;
    QList<QPointer<LayoutManager>> m_layoutManagers;
    bool m_observing = false;
    float m_offset = 0;
    QList<QMetaObject::Connection> m_observations;
};
