#pragma once

#include "DiagramView.h"
#include "DiagramViewControllerTitleLabelLayer.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/daypage/page/Printable.h"
#include "MacOS/shell/views/ViewDescriptor.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/layers/LayerDelegate.h"
#include "platform/appkit/layers/TextLayer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Observation.h"

#include <QPointer>

#include <memory>

class Diagram;
class DiagramController;

// The page of one saved diagram in the main window's content area: the diagram's title in
// outlined letters, the period it covers below, and the diagram its controller draws filling
// the rest. The page builds the diagram again whenever the diagram sheet changed it, passes
// keys on to the diagram's layers and prints the diagram.
class DiagramViewController : public appkit::ViewController,
                              public DescriptorInitializable,
                              public Printable,
                              public appkit::LayerDelegate,
                              public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString titleLayerName = QStringLiteral("titleLayer");
    static inline const QString periodLayerName = QStringLiteral("period");
    // Between the title, the caption and the page's edges.
    static constexpr double captionMargin = 10;

    Q_INVOKABLE DiagramViewController();
    ~DiagramViewController() override;

    // From a descriptor whose object is the diagram.
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;
    bool initWithDiagram(Diagram* diagram);

    Diagram* diagram() const { return m_diagram; }
    // None before the first build and after one that failed to make a controller.
    DiagramController* diagramController() const { return m_diagramController.get(); }
    DiagramView* diagramView() const { return m_diagramView; }
    DiagramViewControllerTitleLabelLayer* titleLayer() const { return m_titleLayer; }
    appkit::TextLayer* periodLayer() const { return m_periodLayer; }

    // Lets the current controller go and builds a new one with its layers; a failure is logged
    // and leaves the page as it was.
    void updateDiagramLayer();
    void diagramChangedNotification(const foundation::Notification& notification);

    // The title and the caption never animate.
    std::optional<appkit::LayerAction> actionForLayer(appkit::Layer* layer, const QString& key) override;

    // Printable: the current controller can print.
    bool isPrintable() const override;
    QMetaObject::Connection observeIsPrintable(QObject* receiver, std::function<void()> handler) override;
    bool print() override;

    void dispose() override;

Q_SIGNALS:
    void isPrintableChanged();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void makeTitleLayer();
    void makePeriodLayer();
    void showTitle();
    void updatePrintable();

    Diagram* m_diagram = nullptr;
    bool m_awaked = false;
    std::unique_ptr<DiagramController> m_diagramController;
    QPointer<DiagramViewControllerTitleLabelLayer> m_titleLayer;
    QPointer<appkit::TextLayer> m_periodLayer;
    QPointer<DiagramView> m_diagramView;
    store::Observation m_titleBinding;
    bool m_isPrintable = false;
};
