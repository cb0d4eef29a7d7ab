#pragma once

#include "DiagramLayer.h"

#include "platform/appkit/layers/LayerDelegate.h"

#include <QPointer>

namespace appkit {
class TextLayer;
}

// What a diagram shows when its period holds nothing to draw: a message in the middle of the
// page with a sign standing above it.
class NotEnoughDataDiagramLayer : public DiagramLayer, public appkit::LayerDelegate {
    Q_OBJECT
public:
    // Between the sign and the message.
    static constexpr double iconGap = 20;
    static constexpr double messageHeight = 100;

    explicit NotEnoughDataDiagramLayer(QObject* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);

    appkit::TextLayer* messageLayer() const { return m_messageLayer; }
    appkit::Layer* iconLayer() const { return m_iconLayer; }

    void layoutSublayers() override;
    // Neither the message nor the sign ever animates.
    std::optional<appkit::LayerAction> actionForLayer(appkit::Layer* layer, const QString& key) override;

protected:
    void printingChanged() override;

private:
    QPointer<appkit::TextLayer> m_messageLayer;
    QPointer<appkit::Layer> m_iconLayer;
};
