#include "BackgroundDrawing.h"

#include "BackgroundTextureRegistry.h"

#include "Core/configuration/ConfigurationNode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

QVariant BackgroundDrawing::valueFromColor(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

std::optional<QColor> BackgroundDrawing::colorFromValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    const QString text = value.toString();
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QColor color = QColor::fromString(text);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

const QImage& BackgroundDrawing::highlightImage()
{
    static const QImage image(QStringLiteral(":/images/Wood_Highlight.png"));
    return image;
}

BackgroundDrawing BackgroundDrawing::fromSettings(const ConfigurationNode& appearance, const BackgroundTextureRegistry& registry)
{
    BackgroundDrawing drawing;
    if (appearance.value(modeKey).toString() == gradientMode) {
        drawing.m_gradient = std::make_pair(colorFromValue(appearance.value(fromColorKey)).value_or(defaultFromColor()),
            colorFromValue(appearance.value(toColorKey)).value_or(defaultToColor()));
        return drawing;
    }
    const QVariant stored = appearance.value(textureKey);
    const QString textureID = stored.isValid() ? stored.toString() : registry.defaultTextureID();
    drawing.m_backgroundImage = registry.imageWithTextureID(textureID);
    if (drawing.m_backgroundImage.isNull())
        drawing.m_backgroundImage = registry.imageWithTextureID(registry.defaultTextureID());
    return drawing;
}

double BackgroundDrawing::tileStartY(double boundsTop, double tileHeight)
{
    float start = 0;
    if (tileHeight <= 0)
        return start;
    while (start > float(boundsTop))
        start -= float(tileHeight);
    return start;
}

void BackgroundDrawing::draw(QPainter& painter, const QRectF& bounds, const QRectF& dirty, const QPointF& tileOrigin) const
{
    if (m_gradient) {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, m_gradient->first);
        gradient.setColorAt(1, m_gradient->second);
        painter.fillRect(bounds, gradient);
        return;
    }
    painter.save();
    const double tileWidth = m_backgroundImage.width();
    const double tileHeight = m_backgroundImage.height();
    if (tileWidth > 0 && tileHeight > 0) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (double y = tileOrigin.y(); y < bounds.bottom(); y += tileHeight) {
            for (double x = tileOrigin.x(); x < bounds.right(); x += tileWidth) {
                const QRectF tile(x, y, tileWidth, tileHeight);
                if (tile.intersects(dirty))
                    painter.drawImage(tile.topLeft(), m_backgroundImage);
            }
        }
    }
    const QImage& highlight = highlightImage();
    const double bandHeight = highlight.height();
    if (bandHeight > 0) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (double top = bounds.top();; top += bandHeight) {
            const QRectF band(bounds.left(), top, bounds.width(), bandHeight);
            if (band.intersects(dirty))
                painter.drawImage(band, highlight);
            if (band.bottom() >= bounds.bottom())
                break;
        }
    }
    painter.restore();
}
