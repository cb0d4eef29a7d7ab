#include "Layer.h"

#include <QPainter>

namespace appkit {

Layer::Layer(QObject* parent)
    : QObject(parent)
{
}

Layer::~Layer()
{
    if (m_superlayer)
        m_superlayer->m_sublayers.removeAll(this);
    const QList<Layer*> sublayers = m_sublayers;
    for (Layer* sublayer : sublayers)
        sublayer->m_superlayer = nullptr;
    m_sublayers.clear();
}

Layer* Layer::superlayer() const
{
    return m_superlayer;
}

void Layer::addSublayer(Layer* layer)
{
    if (!layer || layer == this)
        return;
    layer->removeFromSuperlayer();
    layer->m_superlayer = this;
    layer->setParent(this);
    m_sublayers.append(layer);
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    m_superlayer->m_sublayers.removeAll(this);
    m_superlayer = nullptr;
    setParent(nullptr);
}

void Layer::setFrame(const QRectF& frame)
{
    m_frame = frame;
}

void Layer::render(QPainter& painter)
{
    painter.save();
    painter.translate(m_frame.topLeft());
    draw(painter);
    for (Layer* sublayer : std::as_const(m_sublayers))
        sublayer->render(painter);
    painter.restore();
}

void Layer::draw(QPainter&)
{
}

} // namespace appkit
