#pragma once

#include "Layer.h"

#include <QFont>

namespace appkit {

// A layer that draws a string from its top edge down: in one line, or wrapped at its width.
class TextLayer : public Layer {
    Q_OBJECT
public:
    enum class Alignment { Natural, Left, Right, Center, Justified };
    // Where a line too long for the layer loses its text when it is not wrapped.
    enum class Truncation { None, Start, End, Middle };

    explicit TextLayer(QObject* parent = nullptr);

    QString string() const { return m_string; }
    void setString(const QString& string);
    // The family and style; the size comes from fontSize.
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    // In points; 36 at first.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    // White at first.
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor& colour);
    Alignment alignmentMode() const { return m_alignment; }
    void setAlignmentMode(Alignment alignment);
    bool isWrapped() const { return m_wrapped; }
    void setWrapped(bool wrapped);
    Truncation truncationMode() const { return m_truncation; }
    void setTruncationMode(Truncation truncation);

    // The font as drawn, its size applied.
    QFont drawingFont() const;
    // The size of the text: one line unless wrapped, wrapped at the current width.
    QSizeF preferredFrameSize() const override;
    void drawInContext(QPainter& painter) override;

private:
    int textFlags() const;

    QString m_string;
    QFont m_font;
    double m_fontSize = 36;
    QColor m_foregroundColor{Qt::white};
    Alignment m_alignment = Alignment::Natural;
    bool m_wrapped = false;
    Truncation m_truncation = Truncation::None;
};

} // namespace appkit
