#pragma once

#include "MacOS/diagrams/controllers/LayerDiagramController.h"
#include "MacOS/diagrams/layers/DiagramLayer.h"

#include "platform/foundation/Exception.h"

#include <QColor>
#include <QPainter>

namespace diagramtest {

// A diagram root that paints its lower half green and its upper half blue when built for
// printing (white on screen), so that pictures show where it lands and in which mode.
class TwoBandLayer : public DiagramLayer {
public:
    static inline const QColor lower{0, 160, 0};
    static inline const QColor upperPrinted{0, 0, 200};

    TwoBandLayer() { setNeedsDisplayOnBoundsChange(true); setNeedsDisplay(); }
    void drawInContext(QPainter& painter) override
    {
        const QRectF b = bounds();
        painter.fillRect(QRectF(b.x(), b.y(), b.width(), b.height() / 2), lower);
        painter.fillRect(QRectF(b.x(), b.y() + b.height() / 2, b.width(), b.height() / 2), printing() ? upperPrinted : QColor(Qt::white));
    }
};

// What a concrete controller's build does: answer a layer, nothing, or raise.
enum class Build { Layer, Nothing, Raise };

class StubDiagramController : public LayerDiagramController {
public:
    explicit StubDiagramController(Build build = Build::Layer) : m_build(build) {}
    int builds = 0;

protected:
    DiagramLayer* createLayer() override
    {
        ++builds;
        switch (m_build) {
        case Build::Layer:
            return new TwoBandLayer;
        case Build::Nothing:
            return nullptr;
        case Build::Raise:
            throw foundation::Exception(QStringLiteral("no data for this diagram"));
        }
        return nullptr;
    }

private:
    Build m_build;
};

// A controller of a diagram type that is not drawn in layers.
class PlainDiagramController : public DiagramController {
};

} // namespace diagramtest

Q_DECLARE_METATYPE(diagramtest::Build)
