#pragma once

#include "MacOS/diagrams/controllers/LayerDiagramController.h"

class AxesDiagramLayer;

// Bar and line diagrams: for the diagram's data kind one value and one label per column (per
// name, hour, feeling value, temperature interval or part of the split period) and a ruler for
// the vertical axis, handed to a bar or line layer.
class AxesDiagramController : public LayerDiagramController {
    Q_OBJECT
public:
    static constexpr qsizetype mostFrequentContacts = 15;
    static constexpr qsizetype mostUsedApplications = 8;

    explicit AxesDiagramController(QObject* parent = nullptr);

    // Fill the layer; false when the range holds not enough to draw. Raise for a data kind
    // that cannot be drawn that way.
    bool configureSplittedPeriodLayer(AxesDiagramLayer& layer);
    bool configureNonSplittedPeriodLayer(AxesDiagramLayer& layer);
    // Computer usage, with or without split: by the hour of the day, or in full in the first
    // part of the period each use reaches.
    bool configureComputerUsageLayer(AxesDiagramLayer& layer);

protected:
    DiagramLayer* createLayer() override;

private:
    bool configureCountsLayer(AxesDiagramLayer& layer, const QStringList& names, const QList<qint64>& counts);
    bool configureApplicationUsageLayer(AxesDiagramLayer& layer);
    bool configureTemperatureHistogramLayer(AxesDiagramLayer& layer);
    void setDayCountRuler(AxesDiagramLayer& layer, const QList<double>& values);
    void setTimeIntervalRuler(AxesDiagramLayer& layer, const QList<double>& seconds);
    [[noreturn]] void refuseData();
};
