#pragma once

#include <QVariant>

// Arithmetic on the values that layer properties hold: numbers, points, sizes, rectangles,
// colours and transforms. Values of other kinds, or of two different kinds, jump.
namespace appkit::layervalues {

QVariant interpolate(const QVariant& from, const QVariant& to, double fraction);
QVariant add(const QVariant& a, const QVariant& b);
QVariant subtract(const QVariant& a, const QVariant& b);
// Whether two values are the same, a number compared with a number of any type.
bool same(const QVariant& a, const QVariant& b);

} // namespace appkit::layervalues
