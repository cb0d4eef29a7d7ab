#include "Layer.h"

#include <QHash>

#include <array>
#include <optional>

namespace appkit {
namespace {

double attributeOf(const QRectF& rect, ConstraintAttribute attribute)
{
    switch (attribute) {
    case ConstraintAttribute::MinX: return rect.x();
    case ConstraintAttribute::MidX: return rect.x() + rect.width() / 2;
    case ConstraintAttribute::MaxX: return rect.x() + rect.width();
    case ConstraintAttribute::Width: return rect.width();
    case ConstraintAttribute::MinY: return rect.y();
    case ConstraintAttribute::MidY: return rect.y() + rect.height() / 2;
    case ConstraintAttribute::MaxY: return rect.y() + rect.height();
    case ConstraintAttribute::Height: return rect.height();
    }
    return 0;
}

// The values one layer's constraints ask for, by attribute.
using Wanted = std::array<std::optional<double>, 8>;

struct Span {
    double origin;
    double length;
};

// One axis from its minimum, middle, maximum and extent, any of which may be missing.
Span resolveAxis(const std::optional<double>& min, const std::optional<double>& mid, const std::optional<double>& max,
    const std::optional<double>& extent, double currentOrigin, double preferredLength)
{
    double length = preferredLength;
    if (extent)
        length = *extent;
    else if (min && max)
        length = *max - *min;
    else if (min && mid)
        length = 2 * (*mid - *min);
    else if (mid && max)
        length = 2 * (*max - *mid);
    double origin = currentOrigin;
    if (min)
        origin = *min;
    else if (max)
        origin = *max - length;
    else if (mid)
        origin = *mid - length / 2;
    return {origin, length};
}

class ConstraintSolver {
public:
    explicit ConstraintSolver(Layer& superlayer) : m_superlayer(superlayer) {}

    void run()
    {
        for (Layer* sublayer : m_superlayer.sublayers())
            visit(sublayer);
    }

private:
    enum class Mark { Visiting, Done };

    // Lays out the siblings a layer depends on first; a cycle is broken where it is found.
    void visit(Layer* layer)
    {
        if (m_marks.contains(layer))
            return;
        m_marks.insert(layer, Mark::Visiting);
        for (const LayerConstraint& constraint : layer->constraints()) {
            if (constraint.sourceName == LayerConstraint::superlayer)
                continue;
            if (Layer* sibling = m_superlayer.sublayerNamed(constraint.sourceName); sibling && sibling != layer)
                visit(sibling);
        }
        apply(*layer);
        m_marks.insert(layer, Mark::Done);
    }

    void apply(Layer& layer)
    {
        if (layer.constraints().isEmpty())
            return;
        Wanted wanted;
        for (const LayerConstraint& constraint : layer.constraints()) {
            std::optional<QRectF> source;
            if (constraint.sourceName == LayerConstraint::superlayer)
                source = m_superlayer.bounds();
            else if (const Layer* sibling = m_superlayer.sublayerNamed(constraint.sourceName))
                source = sibling->frame();
            if (source)
                wanted[size_t(constraint.attribute)] = attributeOf(*source, constraint.sourceAttribute) * constraint.scale + constraint.offset;
        }
        const QRectF current = layer.frame();
        const QSizeF preferred = layer.preferredFrameSize();
        const Span x = resolveAxis(wanted[0], wanted[1], wanted[2], wanted[3], current.x(), preferred.width());
        const Span y = resolveAxis(wanted[4], wanted[5], wanted[6], wanted[7], current.y(), preferred.height());
        layer.setFrame(QRectF(x.origin, y.origin, x.length, y.length));
    }

    Layer& m_superlayer;
    QHash<const Layer*, Mark> m_marks;
};

} // namespace

void ConstraintLayoutManager::layoutSublayers(Layer& layer)
{
    ConstraintSolver(layer).run();
}

} // namespace appkit
