#pragma once

// A view whose minimum width a frame constraint may set instead of changing its frame.
class LayoutTargetMinWidth {
public:
    virtual ~LayoutTargetMinWidth() = default;
    virtual float minWidth() const = 0;
    virtual void setMinWidth(float minWidth) = 0;
};
