#pragma once

#include <QString>

namespace appkit {

// One edge, centre line or extent of a layer's frame, in its superlayer's coordinates.
enum class ConstraintAttribute { MinX = 0, MidX = 1, MaxX = 2, Width = 3, MinY = 4, MidY = 5, MaxY = 6, Height = 7 };

// attribute = the source's attribute × scale + offset. The source is the superlayer (named
// "superlayer") or a sibling by its name.
struct LayerConstraint {
    ConstraintAttribute attribute = ConstraintAttribute::MinX;
    QString sourceName;
    ConstraintAttribute sourceAttribute = ConstraintAttribute::MinX;
    double scale = 1;
    double offset = 0;

    static inline const QString superlayer = QStringLiteral("superlayer");

    static LayerConstraint make(ConstraintAttribute attribute, const QString& sourceName, ConstraintAttribute sourceAttribute, double offset = 0)
    {
        return {attribute, sourceName, sourceAttribute, 1, offset};
    }
    static LayerConstraint scaled(ConstraintAttribute attribute, const QString& sourceName, ConstraintAttribute sourceAttribute, double scale,
        double offset)
    {
        return {attribute, sourceName, sourceAttribute, scale, offset};
    }

    friend bool operator==(const LayerConstraint&, const LayerConstraint&) = default;
};

} // namespace appkit
