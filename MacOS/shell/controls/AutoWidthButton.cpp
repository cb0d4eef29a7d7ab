#include "AutoWidthButton.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"

#include <QEvent>
#include <QFontMetricsF>

#include <cmath>

namespace {

// The title as shown: a single "&" marks the mnemonic and takes no room, "&&" shows one "&".
QString shownTitle(const QString& title)
{
    QString shown;
    shown.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        shown.append(title.at(i));
    }
    return shown;
}

} // namespace

AutoWidthButton::AutoWidthButton(QWidget* parent, const QRect& frame)
    : QPushButton(parent)
{
    setGeometry(frame);
    m_initialWidth = float(frame.width());
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this](QWidget*, const QRect& oldFrame) {
        if (m_updatingSize)
            return;
        if (oldFrame.width() != width())
            m_updateWidthRequired = true;
        updateWidth();
    });
    updateWidth();
}

void AutoWidthButton::setTitle(const QString& title)
{
    QPushButton::setText(title);
    measureAgain();
}

void AutoWidthButton::setPadding(float padding)
{
    if (SizePropagation::setOption(m_padding, padding))
        measureAgain();
}

void AutoWidthButton::setMinWidth(float minWidth)
{
    if (SizePropagation::setOption(m_minWidth, minWidth))
        measureAgain();
}

void AutoWidthButton::setInitialWidthIsMinimumWidth(bool minimum)
{
    if (SizePropagation::setOption(m_initialWidthIsMinimumWidth, minimum))
        measureAgain();
}

void AutoWidthButton::setResizeSuperView(bool resize)
{
    if (SizePropagation::setOption(m_superview.enabled, resize))
        measureAgain();
}

void AutoWidthButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_updatingSize)
        measureAgain();
}

void AutoWidthButton::measureAgain()
{
    m_updateWidthRequired = true;
    updateWidth();
}

float AutoWidthButton::titleWidth() const
{
    const QFontMetricsF metrics(font());
    return float(metrics.boundingRect(QRectF(0, 0, 9999, height()), Qt::AlignLeft | Qt::AlignTop, shownTitle(text())).width());
}

void AutoWidthButton::updateWidth()
{
    if (!m_updateWidthRequired || m_updatingSize)
        return;
    m_updateWidthRequired = false;
    m_updatingSize = true;

    float bound = m_minWidth;
    if (m_initialWidthIsMinimumWidth)
        bound = std::max(bound, m_initialWidth);
    const int width = int(std::lround(std::max(titleWidth() + 2 * m_padding, bound)));
    const float newWidth = float(width);
    QRect frame = geometry();
    if (width != frame.width()) {
        // A button pinned to the right keeps its right edge.
        if (appkit::autoresizingMask(this).testFlag(appkit::Autoresizing::FlexibleLeftMargin))
            frame.moveLeft(frame.x() - (width - frame.width()));
        frame.setWidth(width);
        appkit::setFrame(this, frame);
        m_widthChange = newWidth - m_initialWidth;
        Q_EMIT widthChangeChanged(m_widthChange);
    }
    QWidget* super = isWindow() ? nullptr : parentWidget();
    SizePropagation::passOn(super, SizePropagation::Axis::Width, newWidth - m_initialWidth, m_superview);

    m_updatingSize = false;
}
