#include "LayoutManager.h"

#include "LayoutTargetMinWidth.h"

#include "platform/appkit/FrameWatcher.h"

#include <QWidget>

namespace {

// A view's rectangle in the coordinates of the target's superview, or of the target's window
// when the target has no superview.
QRectF rectangleFor(const QWidget* relative, const QWidget* target)
{
    const QWidget* reference = target->parentWidget() && !target->isWindow() ? target->parentWidget() : target->window();
    const QPoint origin = reference->mapFromGlobal(relative->mapToGlobal(QPoint(0, 0)));
    return QRectF(origin, relative->size());
}

} // namespace

LayoutManager::LayoutManager(QObject* parent)
    : QObject(parent)
{
}

LayoutManager::~LayoutManager()
{
    if (m_enabled) {
        for (const LayoutConstrain::Pointer& constraint : std::as_const(m_contrains))
            constraint->stopObserving(this);
    }
}

bool LayoutManager::containsConstrain(const LayoutConstrain* constraint) const
{
    return std::any_of(m_contrains.begin(), m_contrains.end(), [constraint](const LayoutConstrain::Pointer& held) { return held.get() == constraint; });
}

void LayoutManager::addConstrain(const LayoutConstrain::Pointer& constraint)
{
    if (!constraint || containsConstrain(constraint.get()))
        return;
    m_contrains.append(constraint);
    if (!m_enabled)
        return;
    constraint->startObserving(this);
    applyConstrain(*constraint);
}

void LayoutManager::removeConstrain(const LayoutConstrain* constraint)
{
    const auto held = std::find_if(m_contrains.begin(), m_contrains.end(), [constraint](const LayoutConstrain::Pointer& c) { return c.get() == constraint; });
    if (held == m_contrains.end())
        return;
    const LayoutConstrain::Pointer keep = *held;
    if (m_enabled)
        keep->stopObserving(this);
    m_contrains.removeAll(keep);
}

void LayoutManager::applyEachConstrain()
{
    const QList<LayoutConstrain::Pointer> constraints = m_contrains;
    for (const LayoutConstrain::Pointer& constraint : constraints)
        applyConstrain(*constraint);
}

void LayoutManager::applyConstrain(LayoutConstrain& constraint)
{
    const QList<QWidget*> relatives = constraint.relativeViews();
    QWidget* target = constraint.targetView();
    if (relatives.isEmpty() || !target)
        return;
    QList<QRectF> rectangles;
    for (const QWidget* relative : relatives)
        rectangles.append(rectangleFor(relative, target));
    const std::optional<float> value = relativeValue(constraint.relativeAttribute(), rectangles);
    if (!value) {
        error(QStringLiteral("unknown relative attribute value: %d"), constraint.relativeAttribute());
        return;
    }
    if (constraint.targetAttribute() == 9) {
        if (auto* minWidthTarget = dynamic_cast<LayoutTargetMinWidth*>(target); minWidthTarget && minWidthTarget->minWidth() != *value)
            minWidthTarget->setMinWidth(*value);
        return;
    }
    const std::optional<QRectF> frame = targetFrame(constraint.targetAttribute(), QRectF(target->geometry()), *value, constraint.offset());
    if (!frame) {
        error(QStringLiteral("unknown target attribute value: %d"), constraint.targetAttribute());
        return;
    }
    const QRect rounded = appkit::roundedFrame(*frame);
    if (rounded != target->geometry())
        appkit::setFrame(target, rounded);
}

std::optional<float> LayoutManager::relativeValue(int relativeAttribute, const QList<QRectF>& rectangles)
{
    if (relativeAttribute < 0 || relativeAttribute > 7)
        return std::nullopt;
    const auto read = [relativeAttribute](const QRectF& r) -> float {
        switch (relativeAttribute) {
        case 0: return float(r.x());
        case 1: return float(r.x() + r.width() / 2);
        case 2: return float(r.x() + r.width());
        case 3: return float(r.y());
        case 4: return float(r.y() + r.height() / 2);
        case 5: return float(r.y() + r.height());
        case 6: return float(r.width());
        default: return float(r.height());
        }
    };
    float value = 0;
    int n = 0;
    for (const QRectF& rectangle : rectangles) {
        const float current = read(rectangle);
        ++n;
        if (n == 1)
            value = current;
        else if (relativeAttribute == 0 || relativeAttribute == 3)
            value = std::min(value, current);
        else if (relativeAttribute == 1 || relativeAttribute == 4)
            value = value + (current - value) / float(n);
        else
            value = std::max(value, current);
    }
    return value;
}

std::optional<QRectF> LayoutManager::targetFrame(int targetAttribute, const QRectF& frame, float value, float offset)
{
    const double v = value;
    const double o = offset;
    const float sum = value + offset;
    QRectF result = frame;
    switch (targetAttribute) {
    case 0: result.moveLeft(sum); break;
    case 1: result.moveLeft(v - frame.width() / 2 + o); break;
    case 2: result.moveLeft(v - frame.width() + o); break;
    case 3: result.moveTop(sum); break;
    case 4: result.moveTop(v - frame.height() / 2 + o); break;
    case 5: result.moveTop(v - frame.height() + o); break;
    case 6: result.setWidth(sum); break;
    case 7: result.setHeight(sum); break;
    case 8: result.setWidth(v - frame.x() + o); break;
    case 10: {
        const float right = float(frame.x() + frame.width());
        result = QRectF(sum, frame.y(), double(right) - double(sum), frame.height());
        break;
    }
    case 11: {
        const float bottom = float(frame.y() + frame.height());
        result = QRectF(frame.x(), sum, frame.width(), double(bottom) - double(sum));
        break;
    }
    case 12: result.setHeight(v - frame.y() + o); break;
    default: return std::nullopt;
    }
    return result;
}

void LayoutManager::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    const QList<LayoutConstrain::Pointer> constraints = m_contrains;
    for (const LayoutConstrain::Pointer& constraint : constraints) {
        if (enabled)
            constraint->startObserving(this);
        else
            constraint->stopObserving(this);
    }
    if (enabled)
        applyEachConstrain();
}

void LayoutManager::dispose()
{
    const QList<LayoutConstrain::Pointer> constraints = m_contrains;
    for (const LayoutConstrain::Pointer& constraint : constraints)
        removeConstrain(constraint.get());
}
