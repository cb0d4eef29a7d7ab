#pragma once

#include "LayerDiagramController.h"

#include "MacOS/diagrams/flow/FlowDiagramLayer.h"

namespace store {
class ManagedObject;
}

// A flow of the screen captures, photos or camera images filed under the days of the period,
// in the order of their days and their order within the day, each captioned with its day. For
// the whole diary the caption shows the days that hold pictures of the kind. Not offered for
// printing.
class CoverFlowDiagramController : public LayerDiagramController, public FlowDiagramLayerDataSource, public FlowDiagramLayerDelegate {
    Q_OBJECT
public:
    static inline const QString placeholderResource = QStringLiteral(":/images/CoverFlowDiagramControllerPicturePlaceholder.png");

    using LayerDiagramController::LayerDiagramController;

    bool isPrintable() const override { return false; }
    const QList<store::ManagedObject*>& items() const { return m_items; }

    int flowDiagramLayerNumberOfItems() override;
    // The full-size picture's file.
    QString flowDiagramLayerGetImagePathAtIndex(int index) override;
    QString flowDiagramPlaceholderImagePath() override;
    // The item's day in the medium date style; empty without a day.
    QString flowDiagramTitleAtIndex(int index) override;

protected:
    DiagramLayer* createLayer() override;

private:
    void raiseUnsupportedData() const;

    QList<store::ManagedObject*> m_items;
};
