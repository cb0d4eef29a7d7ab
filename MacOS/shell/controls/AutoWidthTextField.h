#pragma once

#include "SelfSizingTextField.h"

// A text field whose width follows its text on one line; a right-aligned one keeps its right
// edge. "widthChange" tells how far it is from its width at creation.
class AutoWidthTextField : public SelfSizingTextField {
    Q_OBJECT
    Q_PROPERTY(float widthChange READ widthChange NOTIFY widthChangeChanged)
public:
    explicit AutoWidthTextField(QWidget* parent = nullptr, const QRect& frame = QRect());

    bool initialWidthIsMinimumWidth() const { return initialSizeIsMinimum(); }
    void setInitialWidthIsMinimumWidth(bool minimum) { setInitialSizeIsMinimum(minimum); }

    float initialWidth() const { return m_initialWidth; }
    float widthChange() const { return m_widthChange; }

    // Measures again when something changed since the last measurement.
    void updateWidth() { updateSize(); }

Q_SIGNALS:
    void widthChangeChanged(float widthChange);

protected:
    void updateSize() override;

private:
    float m_initialWidth = 0;
    float m_widthChange = 0;
};
