#include "LayerTransform.h"

#include <QGenericMatrix>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cmath>
#include <numbers>

namespace appkit::transform3d {
namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

QVector3D eulerAngles(const QQuaternion& rotation)
{
    float pitch = 0;
    float yaw = 0;
    float roll = 0;
    rotation.getEulerAngles(&pitch, &yaw, &roll);
    return QVector3D(pitch, yaw, roll) / float(degreesPerRadian);
}

QQuaternion fromEulerAngles(const QVector3D& radians)
{
    const QVector3D degrees = radians * float(degreesPerRadian);
    return QQuaternion::fromEulerAngles(degrees.x(), degrees.y(), degrees.z());
}

int axisIndex(QStringView axis)
{
    if (axis == u"x")
        return 0;
    if (axis == u"y")
        return 1;
    if (axis == u"z")
        return 2;
    return -1;
}

} // namespace

QMatrix4x4 rotation(double radians, double x, double y, double z)
{
    QMatrix4x4 matrix;
    matrix.rotate(float(radians * degreesPerRadian), float(x), float(y), float(z));
    return matrix;
}

QMatrix4x4 scaling(double x, double y, double z)
{
    QMatrix4x4 matrix;
    matrix.scale(float(x), float(y), float(z));
    return matrix;
}

QMatrix4x4 translation(double x, double y, double z)
{
    QMatrix4x4 matrix;
    matrix.translate(float(x), float(y), float(z));
    return matrix;
}

QMatrix4x4 perspective(double eyeDistance)
{
    QMatrix4x4 matrix;
    if (eyeDistance != 0)
        matrix(3, 2) = float(-1.0 / eyeDistance);
    return matrix;
}

Parts decompose(const QMatrix4x4& matrix)
{
    Parts parts;
    parts.perspective = matrix.row(3);
    parts.translation = matrix.column(3).toVector3D();
    QVector3D columns[3] = {matrix.column(0).toVector3D(), matrix.column(1).toVector3D(), matrix.column(2).toVector3D()};
    float scale[3] = {columns[0].length(), columns[1].length(), columns[2].length()};
    if (QVector3D::dotProduct(QVector3D::crossProduct(columns[0], columns[1]), columns[2]) < 0)
        scale[0] = -scale[0];
    parts.scale = QVector3D(scale[0], scale[1], scale[2]);
    if (std::abs(scale[0]) < 1e-9f || std::abs(scale[1]) < 1e-9f || std::abs(scale[2]) < 1e-9f) {
        parts.exact = false;
        return parts;
    }
    QMatrix3x3 turn;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            turn(row, column) = columns[column][row] / scale[column];
    }
    parts.rotation = QQuaternion::fromRotationMatrix(turn).normalized();
    return parts;
}

QMatrix4x4 compose(const Parts& parts)
{
    QMatrix4x4 matrix;
    matrix.translate(parts.translation);
    matrix.rotate(parts.rotation);
    matrix.scale(parts.scale);
    matrix.setRow(3, parts.perspective);
    return matrix;
}

QMatrix4x4 interpolate(const QMatrix4x4& from, const QMatrix4x4& to, double fraction)
{
    const float t = float(fraction);
    const Parts a = decompose(from);
    const Parts b = decompose(to);
    if (!a.exact || !b.exact) {
        QMatrix4x4 result;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                result(row, column) = from(row, column) + (to(row, column) - from(row, column)) * t;
        }
        return result;
    }
    Parts parts;
    parts.translation = a.translation + (b.translation - a.translation) * t;
    parts.scale = a.scale + (b.scale - a.scale) * t;
    parts.rotation = QQuaternion::slerp(a.rotation, b.rotation, t);
    parts.perspective = a.perspective + (b.perspective - a.perspective) * t;
    return compose(parts);
}

std::optional<QVariant> partValue(const QMatrix4x4& matrix, const QString& part)
{
    const Parts parts = decompose(matrix);
    const QStringView name(part);
    if (name == u"rotation")
        return QVariant(double(eulerAngles(parts.rotation).z()));
    if (name.startsWith(u"rotation.")) {
        const int axis = axisIndex(name.mid(9));
        if (axis >= 0)
            return QVariant(double(eulerAngles(parts.rotation)[axis]));
    } else if (name == u"scale") {
        return QVariant(double(parts.scale.x() + parts.scale.y() + parts.scale.z()) / 3);
    } else if (name.startsWith(u"scale.")) {
        const int axis = axisIndex(name.mid(6));
        if (axis >= 0)
            return QVariant(double(parts.scale[axis]));
    } else if (name == u"translation") {
        return QVariant(QSizeF(parts.translation.x(), parts.translation.y()));
    } else if (name.startsWith(u"translation.")) {
        const int axis = axisIndex(name.mid(12));
        if (axis >= 0)
            return QVariant(double(parts.translation[axis]));
    }
    return std::nullopt;
}

std::optional<QMatrix4x4> withPartValue(const QMatrix4x4& matrix, const QString& part, const QVariant& value)
{
    Parts parts = decompose(matrix);
    if (!parts.exact)
        parts.rotation = QQuaternion();
    const QStringView name(part);
    const float number = value.toFloat();
    if (name == u"rotation" || name.startsWith(u"rotation.")) {
        const int axis = name == u"rotation" ? 2 : axisIndex(name.mid(9));
        if (axis < 0)
            return std::nullopt;
        QVector3D angles = eulerAngles(parts.rotation);
        angles[axis] = number;
        parts.rotation = fromEulerAngles(angles);
    } else if (name == u"scale") {
        parts.scale = QVector3D(number, number, number);
    } else if (name.startsWith(u"scale.")) {
        const int axis = axisIndex(name.mid(6));
        if (axis < 0)
            return std::nullopt;
        parts.scale[axis] = number;
    } else if (name == u"translation") {
        const QSizeF size = value.toSizeF();
        parts.translation.setX(float(size.width()));
        parts.translation.setY(float(size.height()));
    } else if (name.startsWith(u"translation.")) {
        const int axis = axisIndex(name.mid(12));
        if (axis < 0)
            return std::nullopt;
        parts.translation[axis] = number;
    } else {
        return std::nullopt;
    }
    return compose(parts);
}

} // namespace appkit::transform3d
