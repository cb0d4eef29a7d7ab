#include "CloudDiagramDetailsLayer.h"
#include "CloudDiagramDetailsTimelineLayer.h"

#include "platform/appkit/layers/LayerAnimation.h"
#include "platform/appkit/layers/TextLayer.h"

#include <QLocale>
#include <QMatrix4x4>

using appkit::ConstraintAttribute;
using appkit::LayerConstraint;

namespace {

const QString titleName = QStringLiteral("title");
const QString fromName = QStringLiteral("from");
const QString toName = QStringLiteral("to");
const QString timelineName = QStringLiteral("timeline");

appkit::TextLayer* textLayer(const QString& name, double fontSize)
{
    auto* layer = new appkit::TextLayer;
    layer->setName(name);
    layer->setFontSize(fontSize);
    return layer;
}

QMatrix4x4 scaled(double factor)
{
    QMatrix4x4 matrix;
    matrix.scale(float(factor), float(factor), 1);
    return matrix;
}

} // namespace

CloudDiagramDetailsLayer::CloudDiagramDetailsLayer(QObject* parent)
    : appkit::Layer(parent)
    , m_titleTextLayer(textLayer(titleName, 20))
    , m_fromDateTextLayer(textLayer(fromName, 13))
    , m_toDateTextLayer(textLayer(toName, 13))
    , m_timelineLayer(new CloudDiagramDetailsTimelineLayer)
{
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.9f));
    setBorderWidth(2);
    setBorderColor(Qt::white);
    setCornerRadius(10);
    setAnchorPoint(QPointF(0.5, 0.5));
    setBounds(QRectF(QPointF(0, 0), panelSize));
    setLayoutManager(std::make_unique<appkit::ConstraintLayoutManager>());

    m_titleTextLayer->setBounds(QRectF(0, 0, 100, 50));
    m_titleTextLayer->setTruncationMode(appkit::TextLayer::Truncation::Middle);
    m_titleTextLayer->setConstraints({LayerConstraint::make(ConstraintAttribute::MinX, LayerConstraint::superlayer, ConstraintAttribute::MinX, 20),
                                      LayerConstraint::make(ConstraintAttribute::MaxX, LayerConstraint::superlayer, ConstraintAttribute::MaxX, -20),
                                      LayerConstraint::make(ConstraintAttribute::MaxY, LayerConstraint::superlayer, ConstraintAttribute::MaxY, -20)});
    m_fromDateTextLayer->setConstraints({LayerConstraint::make(ConstraintAttribute::MinX, LayerConstraint::superlayer, ConstraintAttribute::MinX, 20),
                                         LayerConstraint::make(ConstraintAttribute::MinY, LayerConstraint::superlayer, ConstraintAttribute::MinY, 20)});
    m_toDateTextLayer->setConstraints({LayerConstraint::make(ConstraintAttribute::MaxX, LayerConstraint::superlayer, ConstraintAttribute::MaxX, -20),
                                       LayerConstraint::make(ConstraintAttribute::MinY, LayerConstraint::superlayer, ConstraintAttribute::MinY, 20)});
    m_timelineLayer->setName(timelineName);
    m_timelineLayer->setConstraints({LayerConstraint::make(ConstraintAttribute::MinX, titleName, ConstraintAttribute::MinX),
                                     LayerConstraint::make(ConstraintAttribute::MaxX, titleName, ConstraintAttribute::MaxX),
                                     LayerConstraint::make(ConstraintAttribute::MaxY, titleName, ConstraintAttribute::MinY, -10),
                                     LayerConstraint::make(ConstraintAttribute::MinY, fromName, ConstraintAttribute::MaxY, 10)});
    addSublayer(m_titleTextLayer);
    addSublayer(m_fromDateTextLayer);
    addSublayer(m_toDateTextLayer);
    addSublayer(m_timelineLayer);
}

QString CloudDiagramDetailsLayer::shortDate(const QDateTime& date)
{
    return date.isValid() ? QLocale().toString(date.date(), QLocale::ShortFormat) : QString();
}

QString CloudDiagramDetailsLayer::title() const
{
    return m_titleTextLayer->string();
}

void CloudDiagramDetailsLayer::setTitle(const QString& title)
{
    m_titleTextLayer->setString(title);
    setNeedsLayout();
}

void CloudDiagramDetailsLayer::setFrom(const QDateTime& from)
{
    m_from = from;
    m_fromDateTextLayer->setString(shortDate(from));
    m_timelineLayer->setFrom(from);
    setNeedsLayout();
}

void CloudDiagramDetailsLayer::setTo(const QDateTime& to)
{
    m_to = to;
    m_toDateTextLayer->setString(shortDate(to));
    m_timelineLayer->setTo(to);
    setNeedsLayout();
}

const QList<QDateTime>& CloudDiagramDetailsLayer::occurrences() const
{
    return m_timelineLayer->occurrences();
}

void CloudDiagramDetailsLayer::setOccurrences(const QList<QDateTime>& occurrences)
{
    m_timelineLayer->setOccurrences(occurrences);
}

const std::optional<QList<QColor>>& CloudDiagramDetailsLayer::colors() const
{
    return m_timelineLayer->colors();
}

void CloudDiagramDetailsLayer::setColors(const std::optional<QList<QColor>>& colours)
{
    m_timelineLayer->setColors(colours);
}

void CloudDiagramDetailsLayer::layoutSublayers()
{
    for (appkit::TextLayer* date : {m_fromDateTextLayer.data(), m_toDateTextLayer.data()})
        date->setBounds(QRectF(QPointF(0, 0), date->preferredFrameSize()));
    appkit::Layer::layoutSublayers();
}

appkit::LayerAction CloudDiagramDetailsLayer::actionForKey(const QString& key)
{
    if (key != appkit::layerkeys::onOrderIn)
        return {};
    auto pop = std::make_shared<appkit::KeyframeAnimation>(QStringLiteral("transform"));
    pop->setValues({QVariant::fromValue(scaled(0.01)), QVariant::fromValue(scaled(1.15)), QVariant::fromValue(scaled(0.95)), QVariant::fromValue(scaled(1.0))});
    pop->setKeyTimes({0, 0.5, 0.8, 1});
    pop->setTimingFunction(appkit::TimingFunction::easeInEaseOut());
    pop->setDuration(popDuration);
    return pop;
}
