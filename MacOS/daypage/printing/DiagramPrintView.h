#pragma once

#include "MacOS/diagrams/layers/DiagramLayer.h"

#include "Core/logging/LoggingAdditions.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class Diagram;
class DiagramController;
class QPageLayout;

// A diagram on one printed page: its title at the top, its period below and the diagram
// filling the rest. The diagram's layers are drawn off-screen into an image at twice the
// printed size. Made for one print, never shown, and disposed right after the print.
class DiagramPrintView : public QWidget, public LoggingAdditions {
    Q_OBJECT
public:
    // Builds the diagram's layers for printing; without a layer-drawn controller the page
    // stays empty.
    explicit DiagramPrintView(Diagram* diagram, QWidget* parent = nullptr);
    ~DiagramPrintView() override;

    DiagramLayer* layer() const { return m_layer; }
    DiagramController* diagramController() const { return m_diagramController.get(); }

    // The printable area in points: the paper without its margins, at the print's scaling.
    static QSizeF calculatePrintSize(const QPageLayout& layout, double scalingFactor);
    // Always one page.
    int knowsPageRange() const { return 1; }
    // Takes the printable size and answers the whole view.
    QRect rectForPage(int page, const QSizeF& printSize);
    // Draws the page into the painter, in the view's coordinates.
    void drawRect(QPainter& painter, const QRectF& rect);

    Q_INVOKABLE void dispose();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawDiagramPage(QPainter& painter);

    Diagram* m_diagram = nullptr;
    QPointer<DiagramLayer> m_layer;
    std::unique_ptr<DiagramController> m_diagramController;
};
