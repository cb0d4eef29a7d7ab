#include "AutoWidthTextField.h"

#include "platform/appkit/FrameWatcher.h"

#include <cmath>

AutoWidthTextField::AutoWidthTextField(QWidget* parent, const QRect& frame)
    : SelfSizingTextField(parent, frame, false)
    , m_initialWidth(float(frame.width()))
{
    updateSize();
}

void AutoWidthTextField::updateSize()
{
    if (!takeMeasurementMark())
        return;
    float newWidth = float(sizeHint().width()) + 1.0f;
    if (initialWidthIsMinimumWidth())
        newWidth = std::max(newWidth, m_initialWidth);
    const int width = int(std::lround(newWidth));
    QRect frame = geometry();
    if (alignment().testFlag(Qt::AlignRight))
        frame.moveLeft(frame.x() + frame.width() - width);
    frame.setWidth(width);
    if (frame != geometry()) {
        appkit::setFrame(this, frame);
        m_widthChange = float(width) - m_initialWidth;
        Q_EMIT widthChangeChanged(m_widthChange);
    }
    passOn(SizePropagation::Axis::Width, float(width) - m_initialWidth);
}
