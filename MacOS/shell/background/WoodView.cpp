#include "WoodView.h"

#include "BackgroundTextureRegistry.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "Core/configuration/ConfigurationNode.h"

#include <QPaintEvent>
#include <QPainter>

BackgroundSettings::BackgroundSettings(QObject* parent)
    : QObject(parent)
    , m_appearanceConfigurationNode(std::make_unique<ConfigurationNode>(BackgroundDrawing::appearanceNodeKey))
    , m_registry(BackgroundTextureRegistry::registry())
{
    connect(m_appearanceConfigurationNode.get(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
        if (BackgroundDrawing::observedKeys().contains(property)) {
            updateBackgroundDrawingInfo();
            Q_EMIT drawingChanged();
        }
    });
    // The chosen texture may come or go in the custom folder: a deleted one falls back.
    connect(&m_registry, &BackgroundTextureRegistry::textureIDsChanged, this, [this] {
        updateBackgroundDrawingInfo();
        Q_EMIT drawingChanged();
    });
    updateBackgroundDrawingInfo();
}

BackgroundSettings::~BackgroundSettings() = default;

void BackgroundSettings::updateBackgroundDrawingInfo()
{
    if (m_appearanceConfigurationNode)
        m_drawing = BackgroundDrawing::fromSettings(*m_appearanceConfigurationNode, m_registry);
}

void BackgroundSettings::dispose()
{
    if (m_appearanceConfigurationNode)
        disconnect(m_appearanceConfigurationNode.get(), nullptr, this, nullptr);
    disconnect(&m_registry, nullptr, this, nullptr);
    DisposeCenter::sharedCenter().disposeRef(&m_appearanceConfigurationNode);
}

WoodView::WoodView(QWidget* parent)
    : QWidget(parent)
    , m_settings(new BackgroundSettings(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_settings, &BackgroundSettings::drawingChanged, this, qOverload<>(&QWidget::update));
}

WoodView::~WoodView() = default;

void WoodView::dispose()
{
    DisposeCenter::sharedCenter().dispose(m_settings);
}

void WoodView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    m_settings->drawing().draw(painter, bounds, event->rect(), bounds.topLeft());
}
