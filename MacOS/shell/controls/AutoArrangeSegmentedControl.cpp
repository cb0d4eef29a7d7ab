#include "AutoArrangeSegmentedControl.h"

#include "platform/appkit/FrameWatcher.h"

AutoArrangeSegmentedControl::AutoArrangeSegmentedControl(QWidget* parent)
    : appkit::SegmentedControl(parent)
{
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this](QWidget*, const QRect& oldFrame) {
        if (oldFrame.width() != width())
            arrangeSegments();
    });
}

float AutoArrangeSegmentedControl::evenSegmentWidth(float controlWidth, int segmentCount)
{
    const float n = float(segmentCount);
    return (controlWidth - 4.0f - n) / n;
}

void AutoArrangeSegmentedControl::arrangeSegments()
{
    const int count = segmentCount();
    if (count <= 0)
        return;
    const float each = evenSegmentWidth(float(width()), count);
    for (int segment = 0; segment < count; ++segment)
        setWidthForSegment(each, segment);
}
