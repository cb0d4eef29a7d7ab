#include "LayerState.h"

#include "LayerTransform.h"

namespace appkit {
namespace {

// A key path split at its first dot.
struct Split {
    QStringView head;
    QStringView rest;
};

Split split(const QString& keyPath)
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QStringView(keyPath), {}};
    return {QStringView(keyPath).left(dot), QStringView(keyPath).mid(dot + 1)};
}

std::optional<QVariant> rectPart(const QRectF& rect, QStringView part)
{
    if (part.isEmpty())
        return QVariant(rect);
    if (part == u"origin")
        return QVariant(rect.topLeft());
    if (part == u"size")
        return QVariant(rect.size());
    if (part == u"origin.x")
        return QVariant(rect.x());
    if (part == u"origin.y")
        return QVariant(rect.y());
    if (part == u"size.width")
        return QVariant(rect.width());
    if (part == u"size.height")
        return QVariant(rect.height());
    return std::nullopt;
}

bool setRectPart(QRectF& rect, QStringView part, const QVariant& value)
{
    if (part.isEmpty())
        rect = value.toRectF();
    else if (part == u"origin")
        rect.moveTopLeft(value.toPointF());
    else if (part == u"size")
        rect.setSize(value.toSizeF());
    else if (part == u"origin.x")
        rect.moveLeft(value.toDouble());
    else if (part == u"origin.y")
        rect.moveTop(value.toDouble());
    else if (part == u"size.width")
        rect.setWidth(value.toDouble());
    else if (part == u"size.height")
        rect.setHeight(value.toDouble());
    else
        return false;
    return true;
}

std::optional<QVariant> pointPart(const QPointF& point, QStringView part)
{
    if (part.isEmpty())
        return QVariant(point);
    if (part == u"x")
        return QVariant(point.x());
    if (part == u"y")
        return QVariant(point.y());
    return std::nullopt;
}

bool setPointPart(QPointF& point, QStringView part, const QVariant& value)
{
    if (part.isEmpty())
        point = value.toPointF();
    else if (part == u"x")
        point.setX(value.toDouble());
    else if (part == u"y")
        point.setY(value.toDouble());
    else
        return false;
    return true;
}

std::optional<QVariant> matrixPart(const QMatrix4x4& matrix, QStringView part)
{
    if (part.isEmpty())
        return QVariant::fromValue(matrix);
    return transform3d::partValue(matrix, part.toString());
}

bool setMatrixPart(QMatrix4x4& matrix, QStringView part, const QVariant& value)
{
    if (part.isEmpty()) {
        matrix = value.value<QMatrix4x4>();
        return true;
    }
    const std::optional<QMatrix4x4> changed = transform3d::withPartValue(matrix, part.toString(), value);
    if (changed)
        matrix = *changed;
    return changed.has_value();
}

// The name of the filter in "name.inputRadius"; empty for another parameter.
QStringView filterName(QStringView rest)
{
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0 || rest.mid(dot + 1) != u"inputRadius")
        return {};
    return rest.left(dot);
}

qsizetype filterIndex(const QList<LayerFilter>& filters, QStringView rest)
{
    const QStringView name = filterName(rest);
    for (qsizetype i = 0; !name.isEmpty() && i < filters.size(); ++i) {
        if (filters.at(i).name == name)
            return i;
    }
    return -1;
}

std::optional<QVariant> lookUp(const LayerState& state, const QString& keyPath)
{
    const auto [head, rest] = split(keyPath);
    if (head == u"bounds")
        return rectPart(state.bounds, rest);
    if (head == u"position")
        return pointPart(state.position, rest);
    if (head == u"anchorPoint")
        return pointPart(state.anchorPoint, rest);
    if (head == u"transform")
        return matrixPart(state.transform, rest);
    if (head == u"sublayerTransform")
        return matrixPart(state.sublayerTransform, rest);
    if (head == u"filters") {
        const qsizetype index = filterIndex(state.filters, rest);
        return index >= 0 ? std::optional<QVariant>(QVariant(state.filters.at(index).inputRadius)) : std::nullopt;
    }
    if (!rest.isEmpty())
        return std::nullopt;
    if (head == u"zPosition")
        return QVariant(state.zPosition);
    if (head == u"opacity")
        return QVariant(state.opacity);
    if (head == u"hidden")
        return QVariant(state.hidden);
    if (head == u"masksToBounds")
        return QVariant(state.masksToBounds);
    if (head == u"backgroundColor")
        return QVariant::fromValue(state.backgroundColor);
    if (head == u"cornerRadius")
        return QVariant(state.cornerRadius);
    if (head == u"borderWidth")
        return QVariant(state.borderWidth);
    if (head == u"borderColor")
        return QVariant::fromValue(state.borderColor);
    if (head == u"shadowColor")
        return QVariant::fromValue(state.shadowColor);
    if (head == u"shadowOpacity")
        return QVariant(state.shadowOpacity);
    if (head == u"shadowOffset")
        return QVariant(state.shadowOffset);
    if (head == u"shadowRadius")
        return QVariant(state.shadowRadius);
    return std::nullopt;
}

bool setNumber(double& field, QStringView rest, const QVariant& value)
{
    if (!rest.isEmpty())
        return false;
    field = value.toDouble();
    return true;
}

} // namespace

QPointF LayerState::anchorInBounds() const
{
    return QPointF(bounds.x() + anchorPoint.x() * bounds.width(), bounds.y() + anchorPoint.y() * bounds.height());
}

QVariant LayerState::valueForKeyPath(const QString& keyPath) const
{
    return lookUp(*this, keyPath).value_or(QVariant());
}

bool LayerState::setValueForKeyPath(const QString& keyPath, const QVariant& value)
{
    const auto [head, rest] = split(keyPath);
    if (head == u"bounds")
        return setRectPart(bounds, rest, value);
    if (head == u"position")
        return setPointPart(position, rest, value);
    if (head == u"anchorPoint")
        return setPointPart(anchorPoint, rest, value);
    if (head == u"transform")
        return setMatrixPart(transform, rest, value);
    if (head == u"sublayerTransform")
        return setMatrixPart(sublayerTransform, rest, value);
    if (head == u"filters") {
        const qsizetype index = filterIndex(filters, rest);
        if (index >= 0)
            filters[index].inputRadius = value.toDouble();
        return index >= 0;
    }
    if (head == u"zPosition")
        return setNumber(zPosition, rest, value);
    if (head == u"opacity")
        return setNumber(opacity, rest, value);
    if (head == u"cornerRadius")
        return setNumber(cornerRadius, rest, value);
    if (head == u"borderWidth")
        return setNumber(borderWidth, rest, value);
    if (head == u"shadowOpacity")
        return setNumber(shadowOpacity, rest, value);
    if (head == u"shadowRadius")
        return setNumber(shadowRadius, rest, value);
    if (!rest.isEmpty())
        return false;
    if (head == u"hidden")
        hidden = value.toBool();
    else if (head == u"masksToBounds")
        masksToBounds = value.toBool();
    else if (head == u"backgroundColor")
        backgroundColor = value.value<QColor>();
    else if (head == u"borderColor")
        borderColor = value.value<QColor>();
    else if (head == u"shadowColor")
        shadowColor = value.value<QColor>();
    else if (head == u"shadowOffset")
        shadowOffset = value.toSizeF();
    else
        return false;
    return true;
}

bool LayerState::isKnownKeyPath(const QString& keyPath)
{
    static const LayerState probe;
    return lookUp(probe, keyPath).has_value() || (split(keyPath).head == u"filters" && !filterName(split(keyPath).rest).isEmpty());
}

bool LayerState::isAnimatable(const QString& keyPath)
{
    const QStringView head = split(keyPath).head;
    return isKnownKeyPath(keyPath) && head != u"hidden" && head != u"masksToBounds";
}

} // namespace appkit
