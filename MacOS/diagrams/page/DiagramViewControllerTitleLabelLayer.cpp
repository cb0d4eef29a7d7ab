#include "DiagramViewControllerTitleLabelLayer.h"

#include "platform/appkit/Gradient.h"
#include "platform/appkit/TextOutline.h"

#include <QFontDatabase>
#include <QPainter>

DiagramViewControllerTitleLabelLayer::DiagramViewControllerTitleLabelLayer(QObject* parent)
    : appkit::Layer(parent)
{
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void DiagramViewControllerTitleLabelLayer::setString(const QString& string)
{
    m_string = string;
    setNeedsDisplay();
}

QSizeF DiagramViewControllerTitleLabelLayer::preferredFrameSize() const
{
    return QSizeF(100, 40);
}

QFont DiagramViewControllerTitleLabelLayer::titleFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(int(fontSize));
    font.setBold(true);
    return font;
}

QPainterPath DiagramViewControllerTitleLabelLayer::bezierPathForString(const QString& string, const QFont& font)
{
    return appkit::textOutline(string, font);
}

void DiagramViewControllerTitleLabelLayer::drawInContext(QPainter& painter)
{
    QPainterPath outline = bezierPathForString(m_string, titleFont());
    if (outline.isEmpty())
        return;
    const QRectF b = bounds();
    outline.translate(b.x() + (b.width() - outline.boundingRect().width()) / 2, b.y() + baselineGap);
    painter.save();
    appkit::Gradient(QColor::fromRgbF(1, 1, 1), QColor::fromRgbF(0.5f, 0.5f, 0.5f)).drawInPath(painter, outline, -90);
    painter.restore();
}
