#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QPainter;

namespace appkit {

// A node of a tree of drawn layers, standing in for the platform's animation layers. A layer
// owns its sublayers; removing one from its superlayer hands it back to whoever holds it.
class Layer : public QObject {
    Q_OBJECT
public:
    explicit Layer(QObject* parent = nullptr);
    ~Layer() override;

    Layer* superlayer() const;
    // The sublayers in drawing order, back to front.
    const QList<Layer*>& sublayers() const { return m_sublayers; }

    void addSublayer(Layer* layer);
    void removeFromSuperlayer();

    // The layer's rectangle in its superlayer's coordinates.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);

    // Draws the layer, then its sublayers, each in its own coordinates.
    void render(QPainter& painter);

protected:
    // Draws the layer's own content in its coordinates; nothing here.
    virtual void draw(QPainter& painter);

private:
    QPointer<Layer> m_superlayer;
    QList<Layer*> m_sublayers;
    QRectF m_frame;
};

} // namespace appkit
