#include "SheetTitleView.h"

#include "SheetViewController.h"
#include "SheetWindowController.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor blended(const QColor& base, const QColor& with, double fraction)
{
    return QColor::fromRgbF(float(base.redF() * (1 - fraction) + with.redF() * fraction), float(base.greenF() * (1 - fraction) + with.greenF() * fraction),
        float(base.blueF() * (1 - fraction) + with.blueF() * fraction), 1.0f);
}

} // namespace

SheetTitleView::SheetTitleView(SheetWindowController* controller, QWidget* parent)
    : QWidget(parent)
    , m_sheetWindowController(controller)
{
    const SheetViewController* sheet = controller ? controller->sheetViewController() : nullptr;
    m_title = sheet && !sheet->title().isEmpty() ? sheet->title() : QStringLiteral("Lorvendale");
    if (sheet)
        m_icon = sheet->icon().copy();
}

QSizeF SheetTitleView::iconSize(const QSizeF& imageSize, double viewHeight)
{
    const double side = viewHeight / 1.3;
    if (imageSize.width() <= side && imageSize.height() <= side)
        return imageSize;
    return imageSize.scaled(side, side, Qt::KeepAspectRatio);
}

void SheetTitleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = QWidget::height();

    const QColor base = QColor::fromRgbF(0.7f, 0.81f, 0.985f);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, blended(base, Qt::white, 0.4));
    gradient.setColorAt(1, blended(base, Qt::black, 0.3));
    painter.fillRect(rect(), gradient);

    painter.setPen(QPen(QColor(0, 0, 0, 128), 1));
    painter.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));

    if (!m_icon.isNull()) {
        const QSizeF size = iconSize(m_icon.size(), h);
        const QRectF target(10, h / 2 - size.height() / 2, size.width(), size.height());
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.drawImage(target, m_icon);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (!m_title.isEmpty()) {
        painter.save();
        QFont font = this->font();
        font.setBold(true);
        font.setPixelSize(14);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double textWidth = metrics.horizontalAdvance(m_title);
        const double x = w / 2 - textWidth / 2;
        const double baseline = (h + metrics.ascent() - metrics.descent()) / 2;
        painter.setPen(QColor(255, 255, 255, 153));
        painter.drawText(QPointF(x, baseline + 1), m_title);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x - 1, baseline), m_title);
        painter.restore();
    }
}
