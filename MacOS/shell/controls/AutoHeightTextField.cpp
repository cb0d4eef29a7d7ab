#include "AutoHeightTextField.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"

#include <QEvent>

#include <cmath>

AutoHeightTextField::AutoHeightTextField(QWidget* parent, const QRect& frame)
    : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(frame);
    m_initialHeight = float(frame.height());
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this,
        [this](QWidget*, const QRect& oldFrame) { frameChanged(oldFrame); });
    updateHeight();
}

void AutoHeightTextField::setStringValue(const QString& text)
{
    QLabel::setText(text);
    measureAgain();
}

void AutoHeightTextField::setResizeSuperView(bool resize)
{
    if (SizePropagation::setOption(m_receivers.superview.enabled, resize))
        measureAgain();
}

void AutoHeightTextField::setResizeWindow(bool resize)
{
    if (SizePropagation::setOption(m_receivers.window.enabled, resize))
        measureAgain();
}

void AutoHeightTextField::setResizeView(QWidget* view)
{
    if (m_receivers.resizeView == view)
        return;
    m_receivers.resizeView = view;
    m_receivers.view.enabled = view != nullptr;
    measureAgain();
}

void AutoHeightTextField::setInitialHeightIsMinimumHeight(bool minimum)
{
    if (SizePropagation::setOption(m_initialHeightIsMinimumHeight, minimum))
        measureAgain();
}

void AutoHeightTextField::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measureAgain();
}

void AutoHeightTextField::measureAgain()
{
    m_updateHeightRequired = true;
    updateHeight();
}

void AutoHeightTextField::frameChanged(const QRect& oldFrame)
{
    if (oldFrame.width() != width())
        m_updateHeightRequired = true;
    updateHeight();
}

void AutoHeightTextField::updateHeight()
{
    if (!m_updateHeightRequired)
        return;
    m_updateHeightRequired = false;

    float newHeight = float(heightForWidth(width()));
    if (m_initialHeightIsMinimumHeight)
        newHeight = std::max(newHeight, m_initialHeight);
    const int height = int(std::lround(newHeight));
    newHeight = float(height);
    QRect frame = geometry();
    // A field pinned to the top of its superview keeps its top edge, any other its bottom edge.
    if (!appkit::autoresizingMask(this).testFlag(appkit::Autoresizing::FlexibleBottomMargin))
        frame.moveTop(frame.y() - (height - frame.height()));
    frame.setHeight(height);
    appkit::setFrame(this, frame);

    m_receivers.passOn(this, SizePropagation::Axis::Height, newHeight - m_initialHeight);
}
