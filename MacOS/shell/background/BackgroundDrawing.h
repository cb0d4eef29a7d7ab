#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class BackgroundTextureRegistry;
class ConfigurationNode;
class QPainter;

// What a background view draws, as the appearance settings ("Appearance") say: a texture tiled
// with the highlight over it, or a gradient from top to bottom between two colours.
class BackgroundDrawing {
public:
    static inline const QString modeKey = QStringLiteral("BackgroundMode");
    static inline const QString textureKey = QStringLiteral("BackgroundTexture");
    static inline const QString fromColorKey = QStringLiteral("BackgroundGradientFromColor");
    static inline const QString toColorKey = QStringLiteral("BackgroundGradientToColor");
    static inline const QString gradientMode = QStringLiteral("ColorGradient");
    static inline const QString textureMode = QStringLiteral("Texture");
    static inline const QString appearanceNodeKey = QStringLiteral("Appearance");

    static QStringList observedKeys() { return {modeKey, fromColorKey, toColorKey, textureKey}; }

    static QColor defaultFromColor() { return QColor::fromRgbF(0.39f, 0.39f, 0.5f, 1.0f); }
    static QColor defaultToColor() { return QColor::fromRgbF(0.72f, 0.72f, 0.72f, 1.0f); }

    // Colours are stored as text, "#RRGGBB" or "#AARRGGBB"; anything else is no colour.
    static QVariant valueFromColor(const QColor& color);
    static std::optional<QColor> colorFromValue(const QVariant& value);

    // The drawing the settings ask for; an identifier without an image falls back to the
    // registry's default texture.
    static BackgroundDrawing fromSettings(const ConfigurationNode& appearance, const BackgroundTextureRegistry& registry);

    bool isGradient() const { return m_gradient.has_value(); }
    const QImage& backgroundImage() const { return m_backgroundImage; }
    std::optional<std::pair<QColor, QColor>> gradient() const { return m_gradient; }

    // Draws over the bounds, within the dirty rectangle. Texture tiles start at the tile origin
    // and go right and down; the highlight bands start at the bounds' top.
    void draw(QPainter& painter, const QRectF& bounds, const QRectF& dirty, const QPointF& tileOrigin) const;

    // Where tiles start vertically in a view scrolled to the bounds' top: at the document's
    // top, or, when the document is pulled below the top, whole tiles above it.
    static double tileStartY(double boundsTop, double tileHeight);

    static const QImage& highlightImage();

private:
    QImage m_backgroundImage;
    std::optional<std::pair<QColor, QColor>> m_gradient;
};
