#pragma once

#include "platform/appkit/layers/TextLayer.h"

// One name of a cloud. Pointing at it brings it to the front, enlarged with a shadow; a click
// asks the cloud to open its details.
class CloudDiagramLabelLayer : public appkit::TextLayer {
    Q_OBJECT
public:
    static constexpr double hoverScale = 1.2;

    explicit CloudDiagramLabelLayer(QObject* parent = nullptr);

    // Into the cloud's tags and values.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    bool mouseEntered() override;
    bool mouseExited() override;
    bool mouseDown() override;

Q_SIGNALS:
    void openDetailsRequested(CloudDiagramLabelLayer* label);

private:
    int m_index = 0;
};
