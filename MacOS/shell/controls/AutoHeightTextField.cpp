#include "AutoHeightTextField.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"

#include <cmath>

AutoHeightTextField::AutoHeightTextField(QWidget* parent, const QRect& frame)
    : SelfSizingTextField(parent, frame, true)
    , m_initialHeight(float(frame.height()))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    updateSize();
}

void AutoHeightTextField::updateSize()
{
    if (!takeMeasurementMark())
        return;
    float newHeight = float(heightForWidth(width()));
    if (initialHeightIsMinimumHeight())
        newHeight = std::max(newHeight, m_initialHeight);
    const int height = int(std::lround(newHeight));
    QRect frame = geometry();
    if (!appkit::autoresizingMask(this).testFlag(appkit::Autoresizing::FlexibleBottomMargin))
        frame.moveTop(frame.y() - (height - frame.height()));
    frame.setHeight(height);
    appkit::setFrame(this, frame);
    passOn(SizePropagation::Axis::Height, float(height) - m_initialHeight);
}
