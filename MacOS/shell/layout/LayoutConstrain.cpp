#include "LayoutConstrain.h"

#include "LayoutManager.h"

#include "platform/appkit/FrameWatcher.h"

LayoutConstrain::Pointer LayoutConstrain::constrain(QWidget* target, int targetAttribute, const QList<QWidget*>& relativeViews, int relativeAttribute, float offset)
{
    auto constraint = std::make_shared<LayoutConstrain>();
    constraint->setTargetView(target);
    constraint->setTargetAttribute(targetAttribute);
    constraint->setRelativeViews(relativeViews);
    constraint->setRelativeAttribute(relativeAttribute);
    constraint->setOffset(offset);
    return constraint;
}

LayoutConstrain::Pointer LayoutConstrain::constrain(QWidget* target, int targetAttribute, QWidget* relativeView, int relativeAttribute, float offset)
{
    return constrain(target, targetAttribute, QList<QWidget*>{relativeView}, relativeAttribute, offset);
}

LayoutConstrain::LayoutConstrain() = default;

LayoutConstrain::~LayoutConstrain()
{
    for (const QMetaObject::Connection& observation : std::as_const(m_observations))
        disconnect(observation);
}

QList<QWidget*> LayoutConstrain::relativeViews() const
{
    QList<QWidget*> views;
    for (const QPointer<QWidget>& view : m_relativeViews) {
        if (view)
            views.append(view);
    }
    return views;
}

void LayoutConstrain::setRelativeViews(const QList<QWidget*>& views)
{
    m_relativeViews.clear();
    for (QWidget* view : views)
        m_relativeViews.append(view);
}

QWidget* LayoutConstrain::relativeView() const
{
    return m_relativeViews.isEmpty() ? nullptr : m_relativeViews.last().data();
}

void LayoutConstrain::setRelativeView(QWidget* view)
{
    setRelativeViews({view});
}

void LayoutConstrain::startObserving(LayoutManager* manager)
{
    m_layoutManagers.append(manager);
    updateObserving();
}

void LayoutConstrain::stopObserving(LayoutManager* manager)
{
    m_layoutManagers.removeAll(manager);
    updateObserving();
}

void LayoutConstrain::updateObserving()
{
    if (!m_layoutManagers.isEmpty() && !m_observing) {
        QList<QWidget*> watched = relativeViews();
        watched.prepend(m_targetView);
        for (QWidget* view : std::as_const(watched)) {
            if (appkit::FrameWatcher* watcher = appkit::FrameWatcher::of(view))
                m_observations.append(connect(watcher, &appkit::FrameWatcher::frameChanged, this, &LayoutConstrain::frameChanged));
        }
        m_observing = true;
    } else if (m_layoutManagers.isEmpty() && m_observing) {
        for (const QMetaObject::Connection& observation : std::as_const(m_observations))
            disconnect(observation);
        m_observations.clear();
        m_observing = false;
    }
}

// The target or a relative view moved: every manager that holds the constraint applies it.
void LayoutConstrain::frameChanged()
{
    const Pointer self = weak_from_this().lock();
    const QList<QPointer<LayoutManager>> managers = m_layoutManagers;
    for (const QPointer<LayoutManager>& manager : managers) {
        if (manager)
            manager->applyConstrain(*this);
    }
}

void LayoutConstrain::dispose()
{
    const std::shared_ptr<LayoutConstrain> self = weak_from_this().lock();
    const QList<QPointer<LayoutManager>> managers = m_layoutManagers;
    for (const QPointer<LayoutManager>& manager : managers) {
        if (manager)
            manager->removeConstrain(this);
    }
    if (!m_layoutManagers.isEmpty()) {
        QStringList names;
        for (const QPointer<LayoutManager>& manager : std::as_const(m_layoutManagers))
            names.append(manager ? manager->description() : QStringLiteral("(null)"));
        error(QStringLiteral("non zero layout manager count: %@"), names);
        m_layoutManagers.clear();
    }
    if (m_observing)
        updateObserving();
}
