#pragma once

#include "FeelingValueMatrix.h"

#include <functional>

// The row of faces on the day page: it takes the keyboard focus as one control, so that Tab and
// Shift-Tab leave the row, and a click on the chosen face asks for the choice to be cleared
// instead of choosing it again.
class FeelingElementMatrix : public FeelingValueMatrix {
    Q_OBJECT
public:
    explicit FeelingElementMatrix(QWidget* parent = nullptr);

    // Called when the chosen face is clicked.
    void setDeselectHandler(std::function<void()> handler) { m_deselect = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_deselect;
};
