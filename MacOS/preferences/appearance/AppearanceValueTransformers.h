#pragma once

#include "MacOS/preferences/bindings/ValueTransformer.h"

#include <QColor>
#include <QStringList>

#include <functional>

class BackgroundTextureRegistry;

// The texture radio button's state from "BackgroundMode": on unless the mode is
// "ColorGradient"; turned on it stores "Texture".
class AppearancePreferenceUseWoodTextureStateValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;
};

// The gradient radio button's state: on exactly for "ColorGradient", which it stores when turned on.
class AppearancePreferenceUseColorGradientStateValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;
};

// A colour well's colour from its stored text (BackgroundDrawing's strict form); anything that
// is not such a text shows the default colour.
class AppearancePreferenceGradientColorValueTransformer : public ValueTransformer {
public:
    explicit AppearancePreferenceGradientColorValueTransformer(QColor defaultColor) : m_defaultColor(defaultColor) {}

    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;

private:
    QColor m_defaultColor;
};

class AppearancePreferenceGradientFromColorValueTransformer : public AppearancePreferenceGradientColorValueTransformer {
public:
    AppearancePreferenceGradientFromColorValueTransformer();
};

class AppearancePreferenceGradientToColorValueTransformer : public AppearancePreferenceGradientColorValueTransformer {
public:
    AppearancePreferenceGradientToColorValueTransformer();
};

// "BackgroundTexture" as the browser's selected indexes (a list of one index) among the
// identifiers shown: an identifier that is not shown selects the registry's default texture.
class AppearancePreferenceBackgroundTextureSelectionValueTransformer : public ValueTransformer {
public:
    using ArrangedIDs = std::function<QStringList()>;

    AppearancePreferenceBackgroundTextureSelectionValueTransformer(const BackgroundTextureRegistry& registry, ArrangedIDs arrangedIDs);

    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;

private:
    const BackgroundTextureRegistry& m_registry;
    ArrangedIDs m_arrangedIDs;
};
