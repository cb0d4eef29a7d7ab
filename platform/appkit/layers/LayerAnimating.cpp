// Actions and animations of a layer.
#include "Layer.h"

#include "LayerAnimation.h"
#include "LayerClock.h"
#include "LayerTransaction.h"

namespace appkit {
namespace {

// The clone of an action ready to run: its key path and a duration from the transaction when it
// has none; nothing when the transaction leaves no time for it.
std::unique_ptr<LayerAnimation> preparedAction(const LayerAction& action, const QString& key)
{
    std::unique_ptr<LayerAnimation> animation = action->clone();
    if (animation->keyPath().isEmpty())
        animation->setKeyPath(key);
    if (animation->duration() <= 0) {
        const double duration = LayerTransaction::animationDuration();
        if (duration <= 0)
            return nullptr;
        animation->setDuration(duration);
    }
    if (!animation->timingFunction())
        animation->setTimingFunction(LayerTransaction::animationTimingFunction().value_or(TimingFunction::standard()));
    return animation;
}

} // namespace

LayerAction Layer::actionForKey(const QString& key)
{
    if (LayerDelegate* delegate = layerDelegate()) {
        if (std::optional<LayerAction> answer = delegate->actionForLayer(this, key))
            return *answer;
    }
    if (const auto stored = m_actions.constFind(key); stored != m_actions.cend())
        return *stored;
    return defaultActionForKey(key);
}

void Layer::setAction(const QString& key, const LayerAction& action)
{
    m_actions.insert(key, action);
}

LayerAction Layer::defaultActionForKey(const QString& key)
{
    if (!LayerState::isAnimatable(key))
        return {};
    return std::make_shared<BasicAnimation>(key);
}

void Layer::runAction(const QString& key, const QVariant& shownValue)
{
    const LayerAction action = actionForKey(key);
    if (!action)
        return;
    std::unique_ptr<LayerAnimation> animation = preparedAction(action, key);
    if (!animation)
        return;
    // An animation without values of its own runs from what was shown to the new value.
    if (auto* basic = dynamic_cast<BasicAnimation*>(animation.get()); basic && basic->keyPath() == key && !basic->fromValue().isValid()
        && !basic->toValue().isValid() && !basic->byValue().isValid())
        basic->setFromValue(shownValue);
    addAnimation(*animation, key);
}

void Layer::runOrderInAction(Layer* layer)
{
    if (!m_presented || LayerTransaction::disableActions())
        return;
    const LayerAction action = layer->actionForKey(layerkeys::onOrderIn);
    if (!action || action->keyPath().isEmpty())
        return;
    if (std::unique_ptr<LayerAnimation> animation = preparedAction(action, action->keyPath()))
        layer->addAnimation(*animation, layerkeys::onOrderIn);
}

void Layer::addAnimation(const LayerAnimation& animation, const QString& key)
{
    std::shared_ptr<LayerAnimation> copy = animation.clone();
    if (copy->beginTime() <= 0)
        copy->setBeginTime(LayerClock::currentTime());
    if (copy->duration() <= 0)
        copy->setDuration(LayerTransaction::defaultAnimationDuration);
    if (!key.isEmpty())
        removeAnimation(key);
    m_animations.append({key, std::move(copy)});
    requestRedraw();
}

void Layer::removeAnimation(const QString& key)
{
    for (qsizetype i = 0; i < m_animations.size(); ++i) {
        if (m_animations.at(i).key != key)
            continue;
        const RunningAnimation removed = m_animations.takeAt(i);
        if (!removed.stopAnnounced)
            announceStop(removed, false);
        requestRedraw();
        return;
    }
}

void Layer::removeAllAnimations()
{
    const QList<RunningAnimation> removed = std::exchange(m_animations, {});
    for (const RunningAnimation& running : removed) {
        if (!running.stopAnnounced)
            announceStop(running, false);
    }
    if (!removed.isEmpty())
        requestRedraw();
}

const LayerAnimation* Layer::animationForKey(const QString& key) const
{
    for (const RunningAnimation& running : m_animations) {
        if (running.key == key && !key.isEmpty())
            return running.animation.get();
    }
    return nullptr;
}

QStringList Layer::animationKeys() const
{
    QStringList keys;
    for (const RunningAnimation& running : m_animations) {
        if (!running.key.isEmpty())
            keys.append(running.key);
    }
    return keys;
}

LayerState Layer::presentationState(double time) const
{
    LayerState state = m_state;
    for (const RunningAnimation& running : m_animations) {
        const QString& keyPath = running.animation->keyPath();
        if (const std::optional<QVariant> value = running.animation->valueAt(time, state.valueForKeyPath(keyPath)))
            state.setValueForKeyPath(keyPath, *value);
    }
    return state;
}

QVariant Layer::presentationValue(const QString& keyPath) const
{
    return presentationValueAt(keyPath, LayerClock::currentTime());
}

QVariant Layer::presentationValueAt(const QString& keyPath, double time) const
{
    if (m_animations.isEmpty())
        return m_state.valueForKeyPath(keyPath);
    return presentationState(time).valueForKeyPath(keyPath);
}

bool Layer::advanceAnimations(double time)
{
    bool changing = false;
    for (qsizetype i = 0; i < m_animations.size();) {
        RunningAnimation& running = m_animations[i];
        if (!running.startAnnounced && time >= running.animation->beginTime()) {
            running.startAnnounced = true;
            announceStart(running);
        }
        if (!running.animation->hasEnded(time)) {
            changing = true;
            ++i;
            continue;
        }
        if (!running.stopAnnounced) {
            running.stopAnnounced = true;
            announceStop(running, true);
        }
        if (running.animation->isRemovedOnCompletion()) {
            m_animations.removeAt(i);
            requestRedraw();
            continue;
        }
        ++i;
    }
    for (const QPointer<Layer> sublayer : QList<Layer*>(m_sublayers)) {
        if (sublayer)
            changing = sublayer->advanceAnimations(time) || changing;
    }
    if (m_mask)
        changing = m_mask->advanceAnimations(time) || changing;
    return changing;
}

void Layer::announceStart(const RunningAnimation& running)
{
    QObject* delegate = running.animation->delegate();
    if (!delegate)
        return;
    QMetaObject::invokeMethod(
        delegate,
        [delegate = QPointer<QObject>(delegate), animation = running.animation] {
            if (auto* receiver = dynamic_cast<AnimationDelegate*>(delegate.data()))
                receiver->animationDidStart(*animation);
        },
        Qt::QueuedConnection);
}

void Layer::announceStop(const RunningAnimation& running, bool finished)
{
    QObject* delegate = running.animation->delegate();
    if (!delegate)
        return;
    QMetaObject::invokeMethod(
        delegate,
        [delegate = QPointer<QObject>(delegate), animation = running.animation, finished] {
            if (auto* receiver = dynamic_cast<AnimationDelegate*>(delegate.data()))
                receiver->animationDidStop(*animation, finished);
        },
        Qt::QueuedConnection);
}

} // namespace appkit
