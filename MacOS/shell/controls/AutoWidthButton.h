#pragma once

#include "SizePropagation.h"

#include "MacOS/shell/layout/LayoutTargetMinWidth.h"

#include <QPushButton>

// A button as wide as its title plus padding on each side, never narrower than its minimum
// width. A frame constraint may set the minimum width. It can pass its width change on to its
// superview.
class AutoWidthButton : public QPushButton, public LayoutTargetMinWidth {
    Q_OBJECT
    Q_PROPERTY(float widthChange READ widthChange NOTIFY widthChangeChanged)
public:
    static constexpr float defaultMinWidth = 84;
    static constexpr float defaultPadding = 20;

    explicit AutoWidthButton(QWidget* parent = nullptr, const QRect& frame = QRect());

    QString title() const { return text(); }
    void setTitle(const QString& title);
    void setText(const QString& title) { setTitle(title); }

    float padding() const { return m_padding; }
    void setPadding(float padding);
    float minWidth() const override { return m_minWidth; }
    void setMinWidth(float minWidth) override;
    bool initialWidthIsMinimumWidth() const { return m_initialWidthIsMinimumWidth; }
    void setInitialWidthIsMinimumWidth(bool minimum);
    bool resizeSuperView() const { return m_superview.enabled; }
    void setResizeSuperView(bool resize);

    float initialWidth() const { return m_initialWidth; }
    float widthChange() const { return m_widthChange; }

    // The title's width on one line in the button's font (mnemonic marks left out).
    float titleWidth() const;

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
    float m_minWidth = defaultMinWidth;
    float m_padding = defaultPadding;
    bool m_updatingSize = false;
    bool m_initialWidthIsMinimumWidth = false;
    SizePropagation::Receiver m_superview;
};
