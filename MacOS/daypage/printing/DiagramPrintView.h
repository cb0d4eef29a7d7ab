#pragma once

#include "MacOS/diagrams/layers/DiagramLayer.h"
#include "MacOS/diagrams/page/DiagramPrinting.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/PrintableView.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Diagram;
class DiagramController;
class QWidget;

// A diagram on one printed page: its title at the top, its period below and the diagram
// filling the rest. The diagram's layers are drawn off-screen into an image at twice the
// printed size. Made for one print and disposed right after it.
class DiagramPrintView : public QObject, public LoggingAdditions, public appkit::PrintableView, public DiagramPrinting {
    Q_OBJECT
public:
    // Builds the diagram's layers for printing; without a layer-drawn controller the page
    // stays empty.
    explicit DiagramPrintView(Diagram* diagram, QObject* parent = nullptr);
    // Made by its class name; the diagram comes with initWithDiagram.
    Q_INVOKABLE DiagramPrintView();
    ~DiagramPrintView() override;

    void initWithDiagram(Diagram* diagram) override;

    QRectF frame() const { return m_frame; }
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    DiagramLayer* layer() const { return m_layer; }
    DiagramController* diagramController() const { return m_diagramController.get(); }

    // The printable area: the paper without its margins, at the print's scaling.
    static QSizeF calculatePrintSize(const appkit::PrintInfo& info);
    PageRange knowsPageRange(const appkit::PrintInfo& info) override;
    QRectF rectForPage(int page, const appkit::PrintInfo& info) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

    // Asks for a printer in the print dialog on the window and prints; `finished` learns
    // whether the page was printed.
    void print(QWidget* window, std::function<void(bool printed)> finished) override;

    Q_INVOKABLE void dispose();

private:
    void drawDiagramPage(QPainter& painter);

    Diagram* m_diagram = nullptr;
    QPointer<DiagramLayer> m_layer;
    std::unique_ptr<DiagramController> m_diagramController;
    QRectF m_frame{0, 0, 100, 100};
};
