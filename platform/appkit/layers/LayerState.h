#pragma once

#include <QColor>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace appkit {

// A Gaussian blur of a layer and everything in it, found in key paths by its name:
// "filters.<name>.inputRadius". The radius is the blur's standard deviation in points.
struct LayerFilter {
    QString name;
    double inputRadius = 10;

    friend bool operator==(const LayerFilter&, const LayerFilter&) = default;
};

// The values of a layer that animations change, read and written by key path. The model layer
// holds one set; what is drawn at a moment is a copy with the running animations applied.
// Coordinates grow to the right and upwards.
struct LayerState {
    QRectF bounds;
    QPointF position;
    QPointF anchorPoint{0.5, 0.5};
    double zPosition = 0;
    QMatrix4x4 transform;
    QMatrix4x4 sublayerTransform;
    double opacity = 1;
    bool hidden = false;
    bool masksToBounds = false;
    QColor backgroundColor; // none when invalid
    double cornerRadius = 0;
    double borderWidth = 0;
    QColor borderColor{Qt::black};
    QColor shadowColor{Qt::black}; // none when invalid
    double shadowOpacity = 0;
    QSizeF shadowOffset{0, -3};
    double shadowRadius = 3;
    QList<LayerFilter> filters;

    // The anchor point in bounds coordinates.
    QPointF anchorInBounds() const;

    // Keys: "bounds" (with ".origin", ".size", ".origin.x", ".origin.y", ".size.width",
    // ".size.height"), "position" (with ".x", ".y"), "anchorPoint", "zPosition", "transform" and
    // "sublayerTransform" (with the parts of transform3d::partValue), "opacity", "hidden",
    // "masksToBounds", "backgroundColor", "cornerRadius", "borderWidth", "borderColor",
    // "shadowColor", "shadowOpacity", "shadowOffset", "shadowRadius", "filters.<name>.inputRadius".
    // Invalid for an unknown key path.
    QVariant valueForKeyPath(const QString& keyPath) const;
    // False, changing nothing, for an unknown key path.
    bool setValueForKeyPath(const QString& keyPath, const QVariant& value);
    static bool isKnownKeyPath(const QString& keyPath);
    // Whether changes of the key path animate by default.
    static bool isAnimatable(const QString& keyPath);
};

namespace layerkeys {
inline const QString bounds = QStringLiteral("bounds");
inline const QString position = QStringLiteral("position");
inline const QString anchorPoint = QStringLiteral("anchorPoint");
inline const QString zPosition = QStringLiteral("zPosition");
inline const QString transform = QStringLiteral("transform");
inline const QString sublayerTransform = QStringLiteral("sublayerTransform");
inline const QString opacity = QStringLiteral("opacity");
inline const QString hidden = QStringLiteral("hidden");
inline const QString masksToBounds = QStringLiteral("masksToBounds");
inline const QString backgroundColor = QStringLiteral("backgroundColor");
inline const QString cornerRadius = QStringLiteral("cornerRadius");
inline const QString borderWidth = QStringLiteral("borderWidth");
inline const QString borderColor = QStringLiteral("borderColor");
inline const QString shadowColor = QStringLiteral("shadowColor");
inline const QString shadowOpacity = QStringLiteral("shadowOpacity");
inline const QString shadowOffset = QStringLiteral("shadowOffset");
inline const QString shadowRadius = QStringLiteral("shadowRadius");
inline const QString filters = QStringLiteral("filters");
// Actions only: a layer joining a superlayer, or leaving it.
inline const QString onOrderIn = QStringLiteral("onOrderIn");
inline const QString onOrderOut = QStringLiteral("onOrderOut");
} // namespace layerkeys

} // namespace appkit
