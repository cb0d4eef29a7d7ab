#pragma once

#include "MacOS/shell/views/ContainerView.h"

// The container along the bottom of the sheet frame, drawn as a bar.
class SheetBar : public ContainerView {
    Q_OBJECT
public:
    using ContainerView::ContainerView;

protected:
    void paintEvent(QPaintEvent* event) override;
};
