#pragma once

#include "SizePropagation.h"

#include <QLabel>

// What the two self-sizing text fields share: the text, the options that pass a size change on
// to the superview, the window and one more view, and the rule that a measurement runs only
// when something changed since the last one (text, font, width or an option).
class SelfSizingTextField : public QLabel {
    Q_OBJECT
public:
    QString stringValue() const { return text(); }
    void setStringValue(const QString& text);
    void setText(const QString& text) { setStringValue(text); }

    bool resizeSuperView() const { return m_receivers.superview.enabled; }
    void setResizeSuperView(bool resize);
    bool resizeWindow() const { return m_receivers.window.enabled; }
    void setResizeWindow(bool resize);
    QWidget* resizeView() const { return m_receivers.resizeView; }
    void setResizeView(QWidget* view);

protected:
    SelfSizingTextField(QWidget* parent, const QRect& frame, bool wordWrap);

    // Measures again, when marked, and passes the change on.
    virtual void updateSize() = 0;
    // Marks a measurement as required and runs it.
    void measureAgain();
    // Clears the mark; false when nothing was marked.
    bool takeMeasurementMark();

    bool setInitialSizeIsMinimum(bool minimum);
    bool initialSizeIsMinimum() const { return m_initialSizeIsMinimum; }
    void passOn(SizePropagation::Axis axis, float difference) { m_receivers.passOn(this, axis, difference); }

    void changeEvent(QEvent* event) override;

private:
    bool m_updateRequired = true;
    bool m_initialSizeIsMinimum = false;
    SizePropagation::Receivers m_receivers;
};
