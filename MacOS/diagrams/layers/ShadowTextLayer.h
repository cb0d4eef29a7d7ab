#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QColor>
#include <QFont>
#include <QTextLayout>

#include <memory>

// A text with a soft dark shadow below it to the right, as the labels of the axes are drawn:
// wrapped at the layer's width, its lines no taller than the maximum line height.
class ShadowTextLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit ShadowTextLayer(QObject* parent = nullptr);

    // None draws nothing.
    QString string() const { return m_string; }
    void setString(const QString& string);
    // The system font of size 16 at first.
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    // White at first.
    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // 0 draws no shadow.
    double textShadowOpacity() const { return m_textShadowOpacity; }
    void setTextShadowOpacity(double opacity);
    double maximumLineHeight() const { return m_maximumLineHeight; }
    void setMaximumLineHeight(double height);

    // The size the text takes, one point wider.
    QSizeF preferredFrameSize() const override;
    void drawInContext(QPainter& painter) override;

private:
    // The text laid out in lines at the width, each line at most the maximum line height tall;
    // the size they take goes to `used`.
    std::unique_ptr<QTextLayout> layOut(double width, QSizeF* used) const;

    QString m_string;
    QFont m_font;
    QColor m_color{Qt::white};
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    double m_textShadowOpacity = 0.75;
    double m_maximumLineHeight = 20;
};
