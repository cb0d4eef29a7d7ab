#pragma once

#include "LayerDiagramController.h"

#include <QColor>
#include <QStringList>

class PieDiagramLayer;

// A pie of the diagram's period: topics, places or persons by their days, feelings and weather
// types by the days that had them, applications by their time in front. The largest piece
// comes first, and a tail of tiny pieces is merged into one last piece.
class PieDiagramController : public LayerDiagramController {
    Q_OBJECT
public:
    using LayerDiagramController::LayerDiagramController;

    // Of values sorted largest first: how many trailing ones to merge, 0 for none. A value is
    // tiny when under 1 % of all larger ones together; merging needs at least 4 of them.
    static int calculateNumberOfItemsToGroup(const QList<double>& values);
    // n hues that jump by a third (or a half) of the circle from piece to piece.
    static QList<QColor> generatedColors(qsizetype count);

protected:
    DiagramLayer* createLayer() override;

private:
    void configureNonSplittedPeriodLayer(PieDiagramLayer& layer);
    void configurePlacesDataForLayer(PieDiagramLayer& layer);
    void configureWeatherDataForLayer(PieDiagramLayer& layer);
    void configureFeelingDataForLayer(PieDiagramLayer& layer);
    void configureApplicationsDataForLayer(PieDiagramLayer& layer);
    // Largest first, the tail merged (summed as whole numbers unless `fractional`), then set.
    void setSortedPieces(PieDiagramLayer& layer, QStringList labels, QList<double> values, bool fractional) const;
};
