#pragma once

#include "SizePropagation.h"

#include <QLabel>

// A text field whose height follows its wrapped text at its current width. It can pass the
// height change on to its superview, its window and one more view.
class AutoHeightTextField : public QLabel {
    Q_OBJECT
public:
    explicit AutoHeightTextField(QWidget* parent = nullptr, const QRect& frame = QRect());

    QString stringValue() const { return text(); }
    void setStringValue(const QString& text);
    void setText(const QString& text) { setStringValue(text); }

    bool resizeSuperView() const { return m_receivers.superview.enabled; }
    void setResizeSuperView(bool resize);
    bool resizeWindow() const { return m_receivers.window.enabled; }
    void setResizeWindow(bool resize);
    QWidget* resizeView() const { return m_receivers.resizeView; }
    void setResizeView(QWidget* view);
    bool initialHeightIsMinimumHeight() const { return m_initialHeightIsMinimumHeight; }
    void setInitialHeightIsMinimumHeight(bool minimum);

    float initialHeight() const { return m_initialHeight; }

    // Measures again when something changed since the last measurement.
    void updateHeight();

protected:
    void changeEvent(QEvent* event) override;

private:
    void measureAgain();
    void frameChanged(const QRect& oldFrame);

    float m_initialHeight = 0;
    bool m_updateHeightRequired = true;
    bool m_initialHeightIsMinimumHeight = false;
    SizePropagation::Receivers m_receivers;
};
