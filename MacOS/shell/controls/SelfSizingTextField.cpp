#include "SelfSizingTextField.h"

#include "platform/appkit/FrameWatcher.h"

#include <QEvent>

#include <utility>

SelfSizingTextField::SelfSizingTextField(QWidget* parent, const QRect& frame, bool wordWrap)
    : QLabel(parent)
{
    setWordWrap(wordWrap);
    setGeometry(frame);
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this](QWidget*, const QRect& oldFrame) {
        if (oldFrame.width() != width())
            m_updateRequired = true;
        updateSize();
    });
}

void SelfSizingTextField::setStringValue(const QString& text)
{
    QLabel::setText(text);
    measureAgain();
}

void SelfSizingTextField::setResizeSuperView(bool resize)
{
    if (SizePropagation::setOption(m_receivers.superview.enabled, resize))
        measureAgain();
}

void SelfSizingTextField::setResizeWindow(bool resize)
{
    if (SizePropagation::setOption(m_receivers.window.enabled, resize))
        measureAgain();
}

void SelfSizingTextField::setResizeView(QWidget* view)
{
    if (m_receivers.resizeView == view)
        return;
    m_receivers.resizeView = view;
    m_receivers.view.enabled = view != nullptr;
    measureAgain();
}

bool SelfSizingTextField::setInitialSizeIsMinimum(bool minimum)
{
    if (!SizePropagation::setOption(m_initialSizeIsMinimum, minimum))
        return false;
    measureAgain();
    return true;
}

void SelfSizingTextField::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measureAgain();
}

void SelfSizingTextField::measureAgain()
{
    m_updateRequired = true;
    updateSize();
}

bool SelfSizingTextField::takeMeasurementMark()
{
    return std::exchange(m_updateRequired, false);
}
