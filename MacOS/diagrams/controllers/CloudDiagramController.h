#pragma once

#include "LayerDiagramController.h"

#include "MacOS/diagrams/cloud/CloudDetailsSource.h"

class CloudDiagramLayer;

// A cloud of the topics, places or persons of the diagram's period, each name as large as the
// number of days it occurs on; it answers the cloud's questions for the days of one name.
class CloudDiagramController : public LayerDiagramController, public CloudDetailsSource {
    Q_OBJECT
public:
    using LayerDiagramController::LayerDiagramController;

    // The days of the name at the index over the data range; topics coloured by their items'
    // types. Raises when a topic of that name no longer exists.
    std::optional<CloudDetails> cloudDetails(CloudDiagramLayer& layer, int tagIndex) override;

protected:
    DiagramLayer* createLayer() override;

private:
    void configureTopicsLayer(CloudDiagramLayer& layer);
    void configurePlacesLayer(CloudDiagramLayer& layer);
    void configurePersonsLayer(CloudDiagramLayer& layer);
    void setNames(CloudDiagramLayer& layer, const QStringList& names, const QList<qint64>& counts);
};
