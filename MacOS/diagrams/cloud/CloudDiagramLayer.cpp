#include "CloudDiagramLayer.h"
#include "CloudDetailsSource.h"
#include "CloudDiagramContainerLayer.h"
#include "CloudDiagramDetailsLayer.h"
#include "CloudDiagramLabelLayer.h"
#include "CloudPlacementRandom.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/layers/LayerTransaction.h"
#include "platform/foundation/Exception.h"

#include <QMatrix4x4>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numeric>

CloudDetailsSource::~CloudDetailsSource() = default;

namespace {

bool intersectsAny(const QRectF& frame, const QList<QRectF>& occupied)
{
    // The latest names lie nearest; they are tested first.
    for (auto it = occupied.crbegin(); it != occupied.crend(); ++it) {
        if (frame.intersects(*it))
            return true;
    }
    return false;
}

bool crosses(double before, double after)
{
    return (before < 0 && after > 0) || (before > 0 && after < 0);
}

} // namespace

CloudDiagramLayer::CloudDiagramLayer(QObject* parent)
    : DiagramLayer(parent)
    , m_tagContainerLayer(new CloudDiagramContainerLayer)
{
    m_tagContainerLayer->setAnchorPoint(QPointF(0.5, 0.5));
    m_tagContainerLayer->setDelegate(this);
    addSublayer(m_tagContainerLayer);
}

void CloudDiagramLayer::setTags(const QStringList& tags)
{
    m_tags = tags;
    m_dirty = true;
    setNeedsLayout();
}

void CloudDiagramLayer::setValues(const QList<double>& values)
{
    m_values = values;
    m_dirty = true;
    setNeedsLayout();
}

void CloudDiagramLayer::layoutSublayers()
{
    const bool rebuilt = m_dirty;
    {
        const appkit::LayerTransaction::Scope instantly(appkit::LayerTransaction::withDuration(0));
        if (m_dirty) {
            for (CloudDiagramLabelLayer* label : std::as_const(m_layers))
                label->removeFromSuperlayer();
            m_layers.clear();
            closeDetails();
            build();
            m_dirty = false;
        }
        layout();
    }
    if (!rebuilt)
        return;
    if (printing()) {
        showAllNow();
        return;
    }
    const quint64 build = ++m_buildNumber;
    QTimer::singleShot(fadeInDelayMilliseconds, this, [this, build] {
        if (build == m_buildNumber)
            show();
    });
}

void CloudDiagramLayer::build()
{
    const qsizetype n = m_values.size();
    QList<int> indexes(n);
    std::iota(indexes.begin(), indexes.end(), 0);
    std::stable_sort(indexes.begin(), indexes.end(), [this](int a, int b) { return m_values[b] < m_values[a]; });
    if (indexes.size() > maximumNames)
        indexes.resize(maximumNames);
    m_sortedIndexes = indexes;

    qint64 largest = 0;
    for (const int index : std::as_const(m_sortedIndexes)) {
        auto* label = new CloudDiagramLabelLayer;
        label->setString(m_tags.value(index));
        label->setOpacity(0);
        label->setDelegate(this);
        label->setIndex(index);
        connect(label, &CloudDiagramLabelLayer::openDetailsRequested, this, &CloudDiagramLayer::layerOpenDetails);
        m_layers.append(label);
        m_tagContainerLayer->addSublayer(label);
        largest = std::max(largest, qint64(m_values[index]));
    }

    QRectF area(-10, -10, 20, 20);
    if (!m_layers.isEmpty() && largest > 0) {
        QList<QRectF> occupied;
        for (CloudDiagramLabelLayer* label : std::as_const(m_layers)) {
            const float size = float(m_values[label->index()]) / float(largest) * fontSizeRange + smallestFontSize;
            label->setFontSize(size);
            place(*label, label == m_layers.first(), area, occupied);
        }
        // Names near the sampled area's edge may reach beyond it; the cloud covers them too.
        for (const CloudDiagramLabelLayer* label : std::as_const(m_layers))
            area = area.united(label->frame());
    }
    m_tagContainerLayer->setBounds(area);
}

void CloudDiagramLayer::place(CloudDiagramLabelLayer& label, bool first, QRectF& area, QList<QRectF>& occupied) const
{
    const QSizeF size = label.preferredFrameSize();
    const double w = size.width();
    const double h = size.height();
    label.setBounds(QRectF(0, 0, w, h));
    label.setAnchorPoint(QPointF(0.5, 0.5));
    if (first) {
        label.setPosition(QPointF(0, 0));
    } else {
        int attempts = 0;
        for (;;) {
            while (attempts >= placingAttempts || area.height() - h / 2 <= 0 || area.width() - w / 2 <= 0) {
                const float grow = float(std::max(w, h));
                area.adjust(-grow, -grow, grow, grow);
                attempts = 0;
            }
            const float r = std::min(float((area.width() - w / 2) / 2), float((area.height() - h / 2) / 2));
            const double theta = double(CloudPlacementRandom::next() % 1000000);
            const double distance = double(CloudPlacementRandom::next() % 10000000) / 10000000.0 * r;
            const QPointF position(std::sin(theta) * distance, std::cos(theta) * distance);
            const QRectF frame(position.x() - w / 2, position.y() - h / 2, w, h);
            if (!intersectsAny(frame, occupied)) {
                label.setPosition(position);
                break;
            }
            ++attempts;
        }
    }
    const QRectF frame = pulledTowardsCentre(label.frame(), occupied);
    label.setFrame(frame);
    occupied.append(frame.adjusted(-nameGap, -nameGap, nameGap, nameGap));
}

QRectF CloudDiagramLayer::pulledTowardsCentre(QRectF frame, const QList<QRectF>& occupied)
{
    const QPointF centre = frame.center();
    const float distance = float(std::hypot(centre.x(), centre.y()));
    // A name already at the centre has nowhere to go.
    if (distance == 0)
        return frame;
    const QPointF towards(-centre.x() / distance, -centre.y() / distance);
    double step = 5;
    while (step >= 5) {
        const QRectF moved = frame.translated(towards * step);
        const QPointF before = frame.center();
        const QPointF after = moved.center();
        if (crosses(before.x(), after.x()) || crosses(before.y(), after.y()) || intersectsAny(moved, occupied)) {
            step /= 2;
        } else {
            frame = moved;
            step *= 2.5;
        }
    }
    return frame;
}

void CloudDiagramLayer::layout()
{
    const QRectF b = bounds();
    const QRectF a = m_tagContainerLayer->bounds();
    float scale = 1;
    if (a.height() > 0)
        scale = std::min(scale, float(b.height() / a.height()));
    if (a.width() > 0)
        scale = std::min(scale, float(b.width() / a.width()));
    QMatrix4x4 transform;
    transform.scale(scale, scale, 1);
    m_tagContainerLayer->setTransform(transform);
    m_tagContainerLayer->setPosition(QPointF(b.width() / 2, b.height() / 2));
    if (m_detailsLayer)
        m_detailsLayer->setPosition(QPointF(b.x() + b.width() / 2, b.y() + b.height() / 2));
}

void CloudDiagramLayer::show()
{
    double duration = firstFadeDuration;
    for (CloudDiagramLabelLayer* label : std::as_const(m_layers)) {
        const appkit::LayerTransaction::Scope fading(appkit::LayerTransaction::withDuration(duration));
        label->setOpacity(1);
        duration += fadeDurationStep;
    }
}

void CloudDiagramLayer::showAllNow()
{
    const appkit::LayerTransaction::Scope instantly(appkit::LayerTransaction::withDuration(0));
    for (CloudDiagramLabelLayer* label : std::as_const(m_layers)) {
        label->setOpacity(1);
        if (printing())
            label->setForegroundColor(Qt::black);
    }
}

void CloudDiagramLayer::closeDetails()
{
    if (m_detailsLayer)
        m_detailsLayer->removeFromSuperlayer();
    m_detailsLayer = nullptr;
}

bool CloudDiagramLayer::mouseDown()
{
    closeDetails();
    return true;
}

void CloudDiagramLayer::layerOpenDetails(CloudDiagramLabelLayer* label)
{
    closeDetails();
    auto* source = dynamic_cast<CloudDetailsSource*>(m_detailsSource.data());
    if (!source) {
        appkit::beep();
        return;
    }
    std::optional<CloudDetails> details;
    try {
        details = source->cloudDetails(*this, label->index());
    } catch (const foundation::Exception&) {
        // The source logged it; the click opens nothing.
        return;
    }
    if (!details)
        return;
    auto* panel = new CloudDiagramDetailsLayer;
    panel->setTitle(label->string());
    panel->setFrom(details->from);
    panel->setTo(details->to);
    panel->setOccurrences(details->occurrences);
    panel->setColors(details->colors);
    addSublayer(panel);
    m_detailsLayer = panel;
    setNeedsLayout();
}

std::optional<appkit::LayerAction> CloudDiagramLayer::actionForLayer(appkit::Layer* layer, const QString&)
{
    // Only the fade-in and the names' own hover effects move; the layout never animates.
    if (layer == m_tagContainerLayer)
        return appkit::LayerAction();
    return std::nullopt;
}

void CloudDiagramLayer::printingChanged()
{
    if (printing())
        showAllNow();
}
