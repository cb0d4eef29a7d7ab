#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QFont>
#include <QPainterPath>

// The title of a diagram page: the text's outlines filled from white at the top to grey at the
// bottom, centred, with its lowest point a little above the layer's bottom edge.
class DiagramViewControllerTitleLabelLayer : public appkit::Layer {
    Q_OBJECT
public:
    static constexpr double fontSize = 32;
    // Between the lowest point of the glyphs and the layer's bottom edge.
    static constexpr double baselineGap = 6;

    explicit DiagramViewControllerTitleLabelLayer(QObject* parent = nullptr);

    QString string() const { return m_string; }
    void setString(const QString& string);

    QSizeF preferredFrameSize() const override;
    void drawInContext(QPainter& painter) override;

    // The outlines of the text in the font, with the y axis pointing up: the leftmost point at
    // x 0 and the lowest at y 0, both rounded to whole points.
    static QPainterPath bezierPathForString(const QString& string, const QFont& font);
    // The bold system font of the title.
    static QFont titleFont();

private:
    QString m_string;
};
