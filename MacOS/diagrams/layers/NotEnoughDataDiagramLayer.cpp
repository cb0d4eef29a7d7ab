#include "NotEnoughDataDiagramLayer.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/appkit/layers/TextLayer.h"

NotEnoughDataDiagramLayer::NotEnoughDataDiagramLayer(QObject* parent)
    : DiagramLayer(parent)
    , m_messageLayer(new appkit::TextLayer)
    , m_iconLayer(new appkit::Layer)
{
    m_messageLayer->setString(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NoEnoughData")));
    m_messageLayer->setAlignmentMode(appkit::TextLayer::Alignment::Center);
    m_messageLayer->setFontSize(20);
    m_messageLayer->setWrapped(true);
    m_messageLayer->setDelegate(this);

    const QImage sign(QStringLiteral(":/images/NoDiagramDataSign.png"));
    m_iconLayer->setContents(sign);
    m_iconLayer->setBounds(QRectF(QPointF(0, 0), sign.size()));
    m_iconLayer->setAnchorPoint(QPointF(0.5, 0));
    m_iconLayer->setDelegate(this);

    addSublayer(m_messageLayer);
    addSublayer(m_iconLayer);
}

QString NotEnoughDataDiagramLayer::message() const
{
    return m_messageLayer->string();
}

void NotEnoughDataDiagramLayer::setMessage(const QString& message)
{
    m_messageLayer->setString(message);
}

void NotEnoughDataDiagramLayer::layoutSublayers()
{
    const QRectF b = bounds();
    const QRectF messageFrame(b.x(), b.y() + b.height() / 2 - messageHeight, b.width(), messageHeight);
    m_messageLayer->setFrame(messageFrame);
    // The y axis points up: the frame's bottom() is its upper edge.
    m_iconLayer->setPosition(QPointF(messageFrame.center().x(), messageFrame.bottom() + iconGap));
}

std::optional<appkit::LayerAction> NotEnoughDataDiagramLayer::actionForLayer(appkit::Layer*, const QString&)
{
    return appkit::LayerAction();
}

void NotEnoughDataDiagramLayer::printingChanged()
{
    m_messageLayer->setForegroundColor(printing() ? QColor(Qt::black) : QColor(Qt::white));
}
