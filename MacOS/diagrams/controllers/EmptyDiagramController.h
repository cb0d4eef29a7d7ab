#pragma once

#include "LayerDiagramController.h"

// Stands in for the controller of a diagram type whose drawing this program does not have yet:
// the page shows the diagram's title and period over an empty diagram.
class EmptyDiagramController : public LayerDiagramController {
    Q_OBJECT
public:
    explicit EmptyDiagramController(bool printable, QObject* parent = nullptr);

    bool isPrintable() const override { return m_printable; }

protected:
    DiagramLayer* createLayer() override;

private:
    bool m_printable;
};
