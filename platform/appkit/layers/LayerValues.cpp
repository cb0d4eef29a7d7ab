#include "LayerValues.h"

#include "LayerTransform.h"

#include <QColor>
#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace appkit::layervalues {
namespace {

bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// A missing colour blends as the other colour made transparent.
QColor colourOrClear(const QVariant& value, const QColor& other)
{
    const QColor colour = value.value<QColor>();
    if (colour.isValid())
        return colour;
    QColor clear = other.isValid() ? other : QColor(Qt::black);
    clear.setAlphaF(0);
    return clear;
}

enum class Operation { Add, Subtract };

QVariant combine(const QVariant& a, const QVariant& b, Operation operation)
{
    const double sign = operation == Operation::Add ? 1 : -1;
    if (isNumber(a) && isNumber(b))
        return a.toDouble() + sign * b.toDouble();
    if (a.metaType() != b.metaType())
        return a;
    switch (a.metaType().id()) {
    case QMetaType::QPointF:
        return a.toPointF() + sign * b.toPointF();
    case QMetaType::QSizeF:
        return a.toSizeF() + sign * b.toSizeF();
    case QMetaType::QRectF: {
        const QRectF r = a.toRectF();
        const QRectF s = b.toRectF();
        return QRectF(r.x() + sign * s.x(), r.y() + sign * s.y(), r.width() + sign * s.width(), r.height() + sign * s.height());
    }
    default:
        if (a.metaType() == QMetaType::fromType<QMatrix4x4>()) {
            const QMatrix4x4 m = b.value<QMatrix4x4>();
            return QVariant::fromValue(operation == Operation::Add ? m * a.value<QMatrix4x4>() : m.inverted() * a.value<QMatrix4x4>());
        }
        return a;
    }
}

} // namespace

QVariant interpolate(const QVariant& from, const QVariant& to, double t)
{
    if (isNumber(from) && isNumber(to))
        return mix(from.toDouble(), to.toDouble(), t);
    const QMetaType colour = QMetaType::fromType<QColor>();
    if ((from.metaType() == colour || !from.isValid()) && (to.metaType() == colour || !to.isValid()) && (from.isValid() || to.isValid())) {
        const QColor a = colourOrClear(from, to.value<QColor>());
        const QColor b = colourOrClear(to, from.value<QColor>());
        return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)), float(mix(a.blueF(), b.blueF(), t)),
            float(mix(a.alphaF(), b.alphaF(), t)));
    }
    if (from.metaType() != to.metaType())
        return t < 1 ? from : to;
    switch (from.metaType().id()) {
    case QMetaType::QPointF: {
        const QPointF a = from.toPointF();
        const QPointF b = to.toPointF();
        return QPointF(mix(a.x(), b.x(), t), mix(a.y(), b.y(), t));
    }
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF();
        const QSizeF b = to.toSizeF();
        return QSizeF(mix(a.width(), b.width(), t), mix(a.height(), b.height(), t));
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF();
        const QRectF b = to.toRectF();
        return QRectF(mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t), mix(a.height(), b.height(), t));
    }
    default:
        if (from.metaType() == QMetaType::fromType<QMatrix4x4>())
            return QVariant::fromValue(transform3d::interpolate(from.value<QMatrix4x4>(), to.value<QMatrix4x4>(), t));
        return t < 1 ? from : to;
    }
}

QVariant add(const QVariant& a, const QVariant& b)
{
    return combine(a, b, Operation::Add);
}

QVariant subtract(const QVariant& a, const QVariant& b)
{
    return combine(a, b, Operation::Subtract);
}

bool same(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.metaType() == b.metaType() && a == b;
}

} // namespace appkit::layervalues
