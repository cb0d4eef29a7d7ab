#include "DiagramPrintView.h"

#include "MacOS/diagrams/controllers/LayerDiagramController.h"
#include "MacOS/diagrams/layers/DiagramLayer.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"

#include "Core/model/Diagram.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/layers/LayerImageDrawing.h"
#include "platform/foundation/Exception.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

namespace {

const double titleFontSize = 30.0;
const double periodFontSize = 15.0;
// Between the title and the period line, and between the period line and the diagram.
const double lineGap = 30.0;

QFont systemFontOfSize(double size)
{
    // Pixel sizes: the page is drawn in points, whatever the device's resolution.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qRound(size));
    return font;
}

// Where a rectangle given from the bottom edge (y up) lies in the view's top-down coordinates.
QRectF fromBottom(const QRectF& bounds, double x, double y, const QSizeF& size)
{
    return QRectF(x, bounds.bottom() - y - size.height(), size.width(), size.height());
}

} // namespace

DiagramPrintView::DiagramPrintView(Diagram* diagram, QObject* parent) : QObject(parent)
{
    initWithDiagram(diagram);
}

DiagramPrintView::DiagramPrintView() = default;

void DiagramPrintView::initWithDiagram(Diagram* diagram)
{
    m_diagram = diagram;
    try {
        m_diagramController = DiagramController::controllerForDiagram(diagram);
    } catch (const foundation::Exception&) {
        // Already logged where it was raised; the page stays empty.
    }
    auto* layerController = qobject_cast<LayerDiagramController*>(m_diagramController.get());
    if (!layerController) {
        error(QStringLiteral("unknown diagram controller type"));
        return;
    }
    // Before the layer exists: the controller builds it once, in the mode it has then.
    layerController->setPrinting(true);
    m_layer = layerController->layer();
}

DiagramPrintView::~DiagramPrintView() = default;

QSizeF DiagramPrintView::calculatePrintSize(const appkit::PrintInfo& info)
{
    const auto width = float(info.paperSize.width() - info.margins.left() - info.margins.right());
    const auto height = float(info.paperSize.height() - info.margins.top() - info.margins.bottom());
    return QSizeF(width / info.scalingFactor, height / info.scalingFactor);
}

appkit::PrintableView::PageRange DiagramPrintView::knowsPageRange(const appkit::PrintInfo&)
{
    return {1, 1};
}

QRectF DiagramPrintView::rectForPage(int, const appkit::PrintInfo& info)
{
    m_frame.setSize(calculatePrintSize(info));
    return bounds();
}

void DiagramPrintView::drawRect(QPainter& painter, const QRectF&)
{
    if (!m_layer)
        return;
    try {
        drawDiagramPage(painter);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("unable to draw the diagram page: %@"), exception.description());
    }
}

void DiagramPrintView::drawDiagramPage(QPainter& painter)
{
    const QRectF b = bounds();
    const QString title = m_diagram->displayTitle();
    const QString period = DiagramPeriodStrings::titlePeroidFromDate(m_diagramController->periodFrom(), m_diagramController->periodTo(), m_diagram);
    painter.save();

    const QFont titleFont = systemFontOfSize(titleFontSize);
    const QSizeF titleSize = QFontMetricsF(titleFont).boundingRect(b, Qt::TextWordWrap, title).size();
    const double titleY = b.height() - titleSize.height();
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(fromBottom(b, b.x() + b.width() * 0.5 - titleSize.width() * 0.5, titleY, titleSize), Qt::TextWordWrap, title);

    const QFont periodFont = systemFontOfSize(periodFontSize);
    const QSizeF periodSize = QFontMetricsF(periodFont).size(Qt::TextSingleLine, period);
    const double periodY = titleY - lineGap;
    painter.setFont(periodFont);
    painter.setPen(QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3));
    painter.drawText(fromBottom(b, b.x() + b.width() * 0.5 - periodSize.width() * 0.5, periodY, periodSize), Qt::TextSingleLine, period);

    const QSizeF diagramSize(b.width(), periodY - lineGap);
    const QRectF diagramRect = fromBottom(b, b.x(), 0, diagramSize);
    const QImage image = appkit::imageSized(*m_layer, QSize(int(diagramSize.width() * 2), int(diagramSize.height() * 2)));
    // The page is blank beneath, so drawing over it is the same as copying.
    if (!image.isNull())
        painter.drawImage(diagramRect, image);
    painter.restore();
}

void DiagramPrintView::print(QWidget* window, std::function<void(bool printed)> finished)
{
    appkit::PrintOperation::runWithDialog(*this, window, std::move(finished));
}

void DiagramPrintView::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_diagramController);
}
