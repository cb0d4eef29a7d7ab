#include "DiagramViewController.h"

#include "DiagramPrinting.h"
#include "DiagramView.h"
#include "DiagramViewControllerTitleLabelLayer.h"
#include "DiagramViewLayer.h"

#include "MacOS/diagrams/DiagramNotifications.h"
#include "MacOS/diagrams/controllers/LayerDiagramController.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"

#include "Core/model/Diagram.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layers/LayerMouseHandler.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/layers/TextLayer.h"
#include "platform/foundation/Exception.h"

namespace {

using appkit::ConstraintAttribute;
using appkit::LayerConstraint;

// The title and the caption cast the same small hard shadow.
void castCaptionShadow(appkit::Layer& layer)
{
    layer.setShadowOpacity(1);
    layer.setShadowOffset(QSizeF(1.5, -1.5));
    layer.setShadowRadius(1);
    layer.setShadowColor(Qt::black);
}

// Left and right edges a margin inside the page's.
QList<LayerConstraint> spanningThePage()
{
    const double margin = DiagramViewController::captionMargin;
    return {LayerConstraint::make(ConstraintAttribute::MinX, LayerConstraint::superlayer, ConstraintAttribute::MinX, margin),
            LayerConstraint::make(ConstraintAttribute::MaxX, LayerConstraint::superlayer, ConstraintAttribute::MaxX, -margin)};
}

} // namespace

DiagramViewController::DiagramViewController()
{
    setNibName(QStringLiteral("DiagramView"));
}

DiagramViewController::~DiagramViewController() = default;

bool DiagramViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    auto* diagram = managed ? dynamic_cast<Diagram*>(managed->object()) : nullptr;
    if (!diagram) {
        error(QStringLiteral("no diagram to show for %@"), descriptor.get());
        return false;
    }
    return initWithDiagram(diagram);
}

bool DiagramViewController::initWithDiagram(Diagram* diagram)
{
    if (!diagram)
        return false;
    m_diagram = diagram;
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(diagram)));
    return true;
}

QWidget* DiagramViewController::loadView()
{
    m_diagramView = new DiagramView;
    m_diagramView->setObjectName(nibName());
    m_diagramView->resize(800, 600);
    return m_diagramView;
}

void DiagramViewController::viewDidLoad()
{
    auto* blank = new appkit::Layer;
    blank->setBackgroundColor(Qt::black);
    m_diagramView->setLayer(blank);
    makeTitleLayer();
    makePeriodLayer();
    updateDiagramLayer();
    m_awaked = true;
    foundation::NotificationCenter::defaultCenter().addObserver(this, DiagramChangedNotification, m_diagram,
                                                                [this](const foundation::Notification& notification) { diagramChangedNotification(notification); });
}

void DiagramViewController::makeTitleLayer()
{
    m_titleLayer = new DiagramViewControllerTitleLabelLayer(this);
    castCaptionShadow(*m_titleLayer);
    m_titleLayer->setName(titleLayerName);
    m_titleLayer->setDelegate(this);
    QList<LayerConstraint> constraints = spanningThePage();
    constraints.append(LayerConstraint::make(ConstraintAttribute::MaxY, LayerConstraint::superlayer, ConstraintAttribute::MaxY, -captionMargin));
    m_titleLayer->setConstraints(constraints);
    showTitle();
    m_titleBinding = m_diagram->observe(Diagram::displayTitleKey, [this](const store::Change&) { showTitle(); });
}

void DiagramViewController::makePeriodLayer()
{
    m_periodLayer = new appkit::TextLayer(this);
    castCaptionShadow(*m_periodLayer);
    m_periodLayer->setName(periodLayerName);
    m_periodLayer->setAlignmentMode(appkit::TextLayer::Alignment::Center);
    m_periodLayer->setFontSize(14);
    m_periodLayer->setForegroundColor(QColor::fromRgbF(1, 1, 1, 0.75f));
    m_periodLayer->setDelegate(this);
    QList<LayerConstraint> constraints = spanningThePage();
    constraints.append(LayerConstraint::make(ConstraintAttribute::MaxY, titleLayerName, ConstraintAttribute::MinY, -captionMargin));
    m_periodLayer->setConstraints(constraints);
}

void DiagramViewController::showTitle()
{
    if (m_titleLayer && m_diagram)
        m_titleLayer->setString(m_diagram->displayTitle());
}

void DiagramViewController::updateDiagramLayer()
{
    try {
        DisposeCenter::sharedCenter().disposeRef(&m_diagramController);
        m_diagramController = DiagramController::controllerForDiagram(m_diagram);
        auto* layerController = qobject_cast<LayerDiagramController*>(m_diagramController.get());
        if (DiagramLayer* layer = layerController ? layerController->layer() : nullptr) {
            const QSizeF margin = layer->margin();
            layer->setConstraints({
                LayerConstraint::make(ConstraintAttribute::MinX, LayerConstraint::superlayer, ConstraintAttribute::MinX, margin.width()),
                LayerConstraint::make(ConstraintAttribute::MaxX, LayerConstraint::superlayer, ConstraintAttribute::MaxX, -margin.width()),
                LayerConstraint::make(ConstraintAttribute::MinY, LayerConstraint::superlayer, ConstraintAttribute::MinY, margin.height()),
                LayerConstraint::make(ConstraintAttribute::MaxY, periodLayerName, ConstraintAttribute::MinY, -margin.height()),
            });
            auto* root = new DiagramViewLayer;
            root->addSublayer(m_titleLayer);
            root->addSublayer(m_periodLayer);
            root->addSublayer(layer);
            m_diagramView->setLayer(root);
        }
        // An edit may have changed what the title is made of without announcing it.
        showTitle();
        const QDateTime from = m_diagramController ? m_diagramController->dataFrom() : QDateTime();
        const QDateTime to = m_diagramController ? m_diagramController->dataTo() : QDateTime();
        m_periodLayer->setString(DiagramPeriodStrings::titlePeroidFromDate(from, to, m_diagram));
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("unable to create diagram layer: %@"), exception.description());
    }
    updatePrintable();
}

void DiagramViewController::diagramChangedNotification(const foundation::Notification&)
{
    LayerMouseHandler* handler = m_diagramView ? m_diagramView->handler() : nullptr;
    if (handler)
        handler->setDisabled(true);
    updateDiagramLayer();
    if (handler)
        handler->setDisabled(false);
}

std::optional<appkit::LayerAction> DiagramViewController::actionForLayer(appkit::Layer*, const QString&)
{
    return appkit::LayerAction();
}

bool DiagramViewController::isPrintable() const
{
    return m_diagramController && m_diagramController->isPrintable();
}

void DiagramViewController::updatePrintable()
{
    const bool printable = isPrintable();
    if (printable == m_isPrintable)
        return;
    m_isPrintable = printable;
    Q_EMIT isPrintableChanged();
}

QMetaObject::Connection DiagramViewController::observeIsPrintable(QObject* receiver, std::function<void()> handler)
{
    return connect(this, &DiagramViewController::isPrintableChanged, receiver, std::move(handler));
}

bool DiagramViewController::print()
{
    if (!isPrintable())
        return false;
    ProgramClass::Instance<DiagramPrinting> printView = ProgramClass::newInstanceOf<DiagramPrinting>(QString::fromLatin1(DiagramPrinting::className));
    if (!printView)
        return false;
    printView.offered->initWithDiagram(m_diagram);
    QObject* printing = printView.object.release();
    // The print view is still inside its own call when the panel ends.
    printView.offered->print(isViewLoaded() ? view()->window() : nullptr,
                             [printing](bool) { DisposeCenter::sharedCenter().disposeLater(printing); });
    return true;
}

void DiagramViewController::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_diagramController);
    if (m_awaked) {
        m_awaked = false;
        foundation::NotificationCenter::defaultCenter().removeObserver(this, DiagramChangedNotification, m_diagram);
        m_titleBinding.cancel();
    }
    appkit::ViewController::dispose();
}
