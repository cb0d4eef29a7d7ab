#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QSizeF>

// The root layer of every diagram: the gap it keeps to the page's edges and caption, and
// whether it was built for printing (white texts and lines drawn black, nothing fading in).
class DiagramLayer : public appkit::Layer {
    Q_OBJECT
public:
    explicit DiagramLayer(QObject* parent = nullptr);

    QSizeF margin() const { return m_margin; }
    void setMargin(const QSizeF& margin) { m_margin = margin; }
    bool printing() const { return m_printing; }
    void setPrinting(bool printing);

    // Ends the layer's own timers and observations: none here.
    Q_INVOKABLE virtual void dispose();

protected:
    // After each change of the printing mode, for layers whose colours follow it.
    virtual void printingChanged() {}

private:
    QSizeF m_margin{10, 10};
    bool m_printing = false;
};
