#pragma once

#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector3D>
#include <QVector4D>

#include <optional>

class QString;

// Three-dimensional layer transforms. A layer's transform maps its coordinates, centred on its
// anchor point, into its superlayer's; the y axis points up, so positive angles turn
// counterclockwise on screen. Chaining QMatrix4x4's own rotate(), scale() and translate()
// applies the last one first to the points, as the platform's transform functions do.
namespace appkit::transform3d {

QMatrix4x4 rotation(double radians, double x, double y, double z);
QMatrix4x4 scaling(double x, double y, double z = 1);
QMatrix4x4 translation(double x, double y, double z = 0);
// Identity seen in perspective from an eye at the distance, on the z axis.
QMatrix4x4 perspective(double eyeDistance);

// A transform taken apart into a translation, a rotation and a scale applied in that order
// from the outside in, plus the perspective row. Exact for transforms without shear.
struct Parts {
    QVector3D translation;
    QQuaternion rotation;
    QVector3D scale{1, 1, 1};
    QVector4D perspective{0, 0, 0, 1};
    // False when a scale was 0, which leaves the rotation unknown.
    bool exact = true;
};
Parts decompose(const QMatrix4x4& matrix);
QMatrix4x4 compose(const Parts& parts);

// Between two transforms by their parts, so a turn stays a turn throughout.
QMatrix4x4 interpolate(const QMatrix4x4& from, const QMatrix4x4& to, double fraction);

// One part named as in key paths after "transform.": "rotation" (about z), "rotation.x",
// "rotation.y", "rotation.z", "scale" (x, y and z alike), "scale.x", ..., "translation" (x and
// y as a size), "translation.x", ... Angles are radians. Nothing for an unknown name.
std::optional<QVariant> partValue(const QMatrix4x4& matrix, const QString& part);
std::optional<QMatrix4x4> withPartValue(const QMatrix4x4& matrix, const QString& part, const QVariant& value);

} // namespace appkit::transform3d
