#include "ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

ColorWell::ColorWell(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ColorWell::openDialog);
}

ColorWell::~ColorWell()
{
    delete m_dialog.data();
}

void ColorWell::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorWell::chooseColor(const QColor& color)
{
    if (!color.isValid())
        return;
    setColor(color);
    Q_EMIT colorChosen(color);
}

void ColorWell::openDialog()
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    // Never waits in an event loop of its own.
    auto* dialog = new QColorDialog(m_color, window());
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, &ColorWell::chooseColor);
    m_dialog = dialog;
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(7, 6, -7, -6);
    painter.fillRect(swatch, m_color);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
