#include "MenuBarView.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int markWidth = 4;
constexpr int markCapHeight = 6;
const QColor markColor(214, 40, 40);

QImage makeMarkImage(const QString& name)
{
    const bool middle = name.contains(QLatin1String("Middle"));
    QImage image(markWidth, middle ? 1 : markCapHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(markColor);
    if (middle) {
        painter.drawRect(QRectF(0, 0, markWidth - 1, 1));
    } else {
        // A cap rounded towards its free end.
        const bool top = name.contains(QLatin1String("Top"));
        QPainterPath cap;
        cap.addRoundedRect(QRectF(0, top ? 0 : -markCapHeight, markWidth - 1, 2 * markCapHeight), 1.5, 1.5);
        painter.drawPath(cap);
    }
    return image;
}

} // namespace

MenuBarView::MenuBarView(QWidget* parent)
    : QWidget(parent)
{
}

void MenuBarView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

QImage MenuBarView::redMarkImage(const QString& name)
{
    static QHash<QString, QImage> images;
    auto found = images.find(name);
    if (found == images.end())
        found = images.insert(name, makeMarkImage(name));
    return *found;
}

void MenuBarView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_highlighted)
        return;
    QPainter painter(this);
    drawMarks(painter);
    // The same again, mirrored onto the right edge.
    painter.translate(width(), 0);
    painter.scale(-1, 1);
    drawMarks(painter);
}

void MenuBarView::drawMarks(QPainter& painter) const
{
    const QImage top = redMarkImage(QStringLiteral("MenuBarViewRedMarkTop.png"));
    const QImage bottom = redMarkImage(QStringLiteral("MenuBarViewRedMarkBottom.png"));
    const QImage middle = redMarkImage(QStringLiteral("MenuBarViewRedMarkMiddle.png"));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    const int h = height();
    painter.drawImage(QPointF(0, 0), top);
    painter.drawImage(QPointF(0, h - bottom.height()), bottom);
    painter.drawImage(QRectF(0, top.height(), middle.width(), h - top.height() - bottom.height()), middle);
}
