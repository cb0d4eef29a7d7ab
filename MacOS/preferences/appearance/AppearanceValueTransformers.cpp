#include "AppearanceValueTransformers.h"

#include "MacOS/shell/background/BackgroundDrawing.h"
#include "MacOS/shell/background/BackgroundTextureRegistry.h"

#include <QList>

namespace {

bool isGradientMode(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString() == BackgroundDrawing::gradientMode;
}

bool isOn(const QVariant& state)
{
    return state.isValid() && state.toInt() == 1;
}

} // namespace

QVariant AppearancePreferenceUseWoodTextureStateValueTransformer::transformedValue(const QVariant& value) const
{
    return !isGradientMode(value);
}

QVariant AppearancePreferenceUseWoodTextureStateValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    return isOn(value) ? QVariant(BackgroundDrawing::textureMode) : QVariant();
}

QVariant AppearancePreferenceUseColorGradientStateValueTransformer::transformedValue(const QVariant& value) const
{
    return isGradientMode(value);
}

QVariant AppearancePreferenceUseColorGradientStateValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    return isOn(value) ? QVariant(BackgroundDrawing::gradientMode) : QVariant();
}

QVariant AppearancePreferenceGradientColorValueTransformer::transformedValue(const QVariant& value) const
{
    return BackgroundDrawing::colorFromValue(value).value_or(m_defaultColor);
}

QVariant AppearancePreferenceGradientColorValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QColor || !value.value<QColor>().isValid())
        return {};
    return BackgroundDrawing::valueFromColor(value.value<QColor>());
}

AppearancePreferenceGradientFromColorValueTransformer::AppearancePreferenceGradientFromColorValueTransformer()
    : AppearancePreferenceGradientColorValueTransformer(BackgroundDrawing::defaultFromColor())
{
}

AppearancePreferenceGradientToColorValueTransformer::AppearancePreferenceGradientToColorValueTransformer()
    : AppearancePreferenceGradientColorValueTransformer(BackgroundDrawing::defaultToColor())
{
}

AppearancePreferenceBackgroundTextureSelectionValueTransformer::AppearancePreferenceBackgroundTextureSelectionValueTransformer(
    const BackgroundTextureRegistry& registry, ArrangedIDs arrangedIDs)
    : m_registry(registry)
    , m_arrangedIDs(std::move(arrangedIDs))
{
}

QVariant AppearancePreferenceBackgroundTextureSelectionValueTransformer::transformedValue(const QVariant& value) const
{
    const QStringList shown = m_arrangedIDs();
    qsizetype position = value.typeId() == QMetaType::QString ? shown.indexOf(value.toString()) : -1;
    if (position < 0)
        position = shown.indexOf(m_registry.defaultTextureID());
    QList<quint32> selection;
    if (position >= 0)
        selection.append(quint32(position));
    return QVariant::fromValue(selection);
}

QVariant AppearancePreferenceBackgroundTextureSelectionValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    if (!value.canConvert<QList<quint32>>() || value.typeId() != QMetaType::fromType<QList<quint32>>().id())
        return {};
    const QList<quint32> selection = value.value<QList<quint32>>();
    const QStringList shown = m_arrangedIDs();
    if (selection.isEmpty() || selection.first() >= quint32(shown.size()))
        return {};
    return shown.at(qsizetype(selection.first()));
}
