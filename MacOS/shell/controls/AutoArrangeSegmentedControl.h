#pragma once

#include "platform/appkit/SegmentedControl.h"

// A segmented control that divides its width evenly among its segments.
class AutoArrangeSegmentedControl : public appkit::SegmentedControl {
    Q_OBJECT
public:
    explicit AutoArrangeSegmentedControl(QWidget* parent = nullptr);

    void arrangeSegments();

    // The width of each of n segments in a control of the given width.
    static float evenSegmentWidth(float controlWidth, int segmentCount);
};
