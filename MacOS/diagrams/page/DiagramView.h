#pragma once

#include "MacOS/shell/layers/LayerMouseHandlerView.h"

// The view of a diagram page: it hosts the page's layers and hands pointer and key events to
// the layer under the pointer.
class DiagramView : public LayerMouseHandlerView {
    Q_OBJECT
public:
    using LayerMouseHandlerView::LayerMouseHandlerView;
};
