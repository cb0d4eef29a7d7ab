#pragma once

#include "MacOS/diagrams/layers/DiagramLayer.h"

#include "platform/appkit/layers/LayerDelegate.h"

#include <QPointer>
#include <QStringList>

#include "CloudDiagramContainerLayer.h"
#include "CloudDiagramDetailsLayer.h"
#include "CloudDiagramLabelLayer.h"

// A cloud of names from two parallel lists, names and values: the 100 largest values, each name
// the larger the greater its value, the largest at the centre and the others scattered around it
// at random, each pulled as close to the centre as it goes without coming nearer than 30 points
// to another. The cloud is scaled down to fit and its names fade in one after the other. A
// click on a name opens its details in the middle; a click elsewhere closes them.
class CloudDiagramLayer : public DiagramLayer, public appkit::LayerDelegate {
    Q_OBJECT
public:
    static constexpr int maximumNames = 100;
    static constexpr float smallestFontSize = 20;
    static constexpr float fontSizeRange = 60;
    static constexpr double nameGap = 30;
    static constexpr int placingAttempts = 100;
    // Before the first name fades in, how long it takes, and how much longer each further one.
    static constexpr int fadeInDelayMilliseconds = 100;
    static constexpr double firstFadeDuration = 0.1;
    static constexpr double fadeDurationStep = 0.01;

    explicit CloudDiagramLayer(QObject* parent = nullptr);

    const QStringList& tags() const { return m_tags; }
    void setTags(const QStringList& tags);
    const QList<double>& values() const { return m_values; }
    void setValues(const QList<double>& values);
    // Asked for the details of a clicked name; held weakly. Without one a click beeps.
    void setDetailsSource(QObject* source) { m_detailsSource = source; }

    // The names in placement order (largest value first).
    const QList<CloudDiagramLabelLayer*>& labelLayers() const { return m_layers; }
    const QList<int>& sortedIndexes() const { return m_sortedIndexes; }
    CloudDiagramContainerLayer* tagContainerLayer() const { return m_tagContainerLayer; }
    CloudDiagramDetailsLayer* detailsLayer() const { return m_detailsLayer; }

    void layoutSublayers() override;
    void build();
    void layout();
    // Every name shows at once.
    void showAllNow();

    bool mouseDown() override;
    void layerOpenDetails(CloudDiagramLabelLayer* label);

    std::optional<appkit::LayerAction> actionForLayer(appkit::Layer* layer, const QString& key) override;

protected:
    void printingChanged() override;

private:
    void show();
    void closeDetails();
    void place(CloudDiagramLabelLayer& label, bool first, QRectF& area, QList<QRectF>& occupied) const;
    static QRectF pulledTowardsCentre(QRectF frame, const QList<QRectF>& occupied);

    QStringList m_tags;
    QList<double> m_values;
    bool m_dirty = false;
    QList<CloudDiagramLabelLayer*> m_layers;
    QList<int> m_sortedIndexes;
    QPointer<CloudDiagramContainerLayer> m_tagContainerLayer;
    QPointer<CloudDiagramDetailsLayer> m_detailsLayer;
    QPointer<QObject> m_detailsSource;
    // Names of a build whose fade-in has not run yet.
    quint64 m_buildNumber = 0;
};
