#pragma once

#include <QPainterPath>
#include <QRectF>

// Paths that the kit's drawings share.
class KSCGContextPathHelper {
public:
    KSCGContextPathHelper() = delete;

    // Starts the path anew with a rectangle whose corners are rounded by the radius; the
    // caller fills or strokes it.
    static void appendRoundRectPathInCGContext(QPainterPath& path, const QRectF& rect, float cornerRadius);
};
