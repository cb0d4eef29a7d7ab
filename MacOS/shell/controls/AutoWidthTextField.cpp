#include "AutoWidthTextField.h"

#include "platform/appkit/FrameWatcher.h"

#include <QEvent>

#include <cmath>

AutoWidthTextField::AutoWidthTextField(QWidget* parent, const QRect& frame)
    : QLabel(parent)
{
    setWordWrap(false);
    setGeometry(frame);
    m_initialWidth = float(frame.width());
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this](QWidget*, const QRect& oldFrame) {
        if (oldFrame.width() != width())
            m_updateWidthRequired = true;
        updateWidth();
    });
    updateWidth();
}

void AutoWidthTextField::setStringValue(const QString& text)
{
    QLabel::setText(text);
    measureAgain();
}

void AutoWidthTextField::setResizeSuperView(bool resize)
{
    if (SizePropagation::setOption(m_receivers.superview.enabled, resize))
        measureAgain();
}

void AutoWidthTextField::setResizeWindow(bool resize)
{
    if (SizePropagation::setOption(m_receivers.window.enabled, resize))
        measureAgain();
}

void AutoWidthTextField::setResizeView(QWidget* view)
{
    if (m_receivers.resizeView == view)
        return;
    m_receivers.resizeView = view;
    m_receivers.view.enabled = view != nullptr;
    measureAgain();
}

void AutoWidthTextField::setInitialWidthIsMinimumWidth(bool minimum)
{
    if (SizePropagation::setOption(m_initialWidthIsMinimumWidth, minimum))
        measureAgain();
}

void AutoWidthTextField::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measureAgain();
}

void AutoWidthTextField::measureAgain()
{
    m_updateWidthRequired = true;
    updateWidth();
}

void AutoWidthTextField::updateWidth()
{
    if (!m_updateWidthRequired)
        return;
    m_updateWidthRequired = false;

    float newWidth = float(sizeHint().width()) + 1.0f;
    if (m_initialWidthIsMinimumWidth)
        newWidth = std::max(newWidth, m_initialWidth);
    const int width = int(std::lround(newWidth));
    newWidth = float(width);
    QRect frame = geometry();
    // A right-aligned text keeps its right edge.
    if (alignment().testFlag(Qt::AlignRight))
        frame.moveLeft(frame.x() + frame.width() - width);
    frame.setWidth(width);
    if (frame != geometry()) {
        appkit::setFrame(this, frame);
        m_widthChange = newWidth - m_initialWidth;
        Q_EMIT widthChangeChanged(m_widthChange);
    }

    m_receivers.passOn(this, SizePropagation::Axis::Width, newWidth - m_initialWidth);
}
