#pragma once

#include "SelfSizingTextField.h"

// A text field whose height follows its wrapped text at its current width. A field pinned to
// the top of its superview keeps its top edge, any other its bottom edge.
class AutoHeightTextField : public SelfSizingTextField {
    Q_OBJECT
public:
    explicit AutoHeightTextField(QWidget* parent = nullptr, const QRect& frame = QRect());

    bool initialHeightIsMinimumHeight() const { return initialSizeIsMinimum(); }
    void setInitialHeightIsMinimumHeight(bool minimum) { setInitialSizeIsMinimum(minimum); }

    float initialHeight() const { return m_initialHeight; }

    // Measures again when something changed since the last measurement.
    void updateHeight() { updateSize(); }

protected:
    void updateSize() override;

private:
    float m_initialHeight = 0;
};
