#pragma once

#include "LayoutConstrain.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <optional>

// The frame constraints of one view controller or sheet. Each constraint is applied when it is
// added and again whenever its target or one of its relative views changes its frame. A
// disabled manager keeps its constraints but neither watches nor applies them.
class LayoutManager : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    explicit LayoutManager(QObject* parent = nullptr);
    ~LayoutManager() override;

    // Held once: adding a constraint already held does nothing.
    void addConstrain(const LayoutConstrain::Pointer& constraint);
    void removeConstrain(const LayoutConstrain* constraint);
    bool containsConstrain(const LayoutConstrain* constraint) const;
    int constrainCount() const { return int(m_contrains.size()); }

    // Applies any constraint given, held or not, enabled or not.
    void applyConstrain(LayoutConstrain& constraint);
    void applyEachConstrain();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    void dispose() override;

    // The value of a relative attribute over the views' rectangles, or nothing for an unknown
    // attribute. Centres are averaged, edges and sizes take the extreme.
    static std::optional<float> relativeValue(int relativeAttribute, const QList<QRectF>& rectangles);
    // The target's new frame for a target attribute, or nothing for an unknown attribute (and
    // for attribute 9, which changes no frame).
    static std::optional<QRectF> targetFrame(int targetAttribute, const QRectF& frame, float value, float offset);

private:
    QList<LayoutConstrain::Pointer> m_contrains;
    bool m_enabled = true;
};
