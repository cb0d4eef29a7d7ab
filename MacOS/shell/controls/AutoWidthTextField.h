#pragma once

#include "SizePropagation.h"

#include <QLabel>

// A text field whose width follows its text on one line. It can pass the width change on to
// its superview, its window and one more view; "widthChange" tells how far it is from its
// width at creation.
class AutoWidthTextField : public QLabel {
    Q_OBJECT
    Q_PROPERTY(float widthChange READ widthChange NOTIFY widthChangeChanged)
public:
    explicit AutoWidthTextField(QWidget* parent = nullptr, const QRect& frame = QRect());

    QString stringValue() const { return text(); }
    void setStringValue(const QString& text);
    void setText(const QString& text) { setStringValue(text); }

    bool resizeSuperView() const { return m_receivers.superview.enabled; }
    void setResizeSuperView(bool resize);
    bool resizeWindow() const { return m_receivers.window.enabled; }
    void setResizeWindow(bool resize);
    QWidget* resizeView() const { return m_receivers.resizeView; }
    void setResizeView(QWidget* view);
    bool initialWidthIsMinimumWidth() const { return m_initialWidthIsMinimumWidth; }
    void setInitialWidthIsMinimumWidth(bool minimum);

    float initialWidth() const { return m_initialWidth; }
    float widthChange() const { return m_widthChange; }

    // Measures again when something changed since the last measurement.
    void updateWidth();

Q_SIGNALS:
    void widthChangeChanged(float widthChange);

protected:
    void changeEvent(QEvent* event) override;

private:
    void measureAgain();

    float m_initialWidth = 0;
    bool m_updateWidthRequired = true;
    float m_widthChange = 0;
    bool m_initialWidthIsMinimumWidth = false;
    SizePropagation::Receivers m_receivers;
};
