#include "SegmentedControl.h"

#include "FrameWatcher.h"

#include <QButtonGroup>
#include <QToolButton>

#include <cmath>

namespace appkit {

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentClicked);
    connect(FrameWatcher::of(this), &FrameWatcher::frameChanged, this, [this] { placeSegments(); });
}

void SegmentedControl::setSegmentCount(int count)
{
    count = std::max(0, count);
    while (m_segments.size() > count)
        delete m_segments.takeLast().button;
    while (m_segments.size() < count) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->show();
        m_group->addButton(button, int(m_segments.size()));
        m_segments.append(Segment{button, 0});
    }
    placeSegments();
}

QString SegmentedControl::label(int segment) const
{
    return segment >= 0 && segment < m_segments.size() ? m_segments.at(segment).button->text() : QString();
}

void SegmentedControl::setLabel(const QString& label, int segment)
{
    if (segment < 0 || segment >= m_segments.size())
        return;
    m_segments[segment].button->setText(label);
    placeSegments();
}

float SegmentedControl::widthForSegment(int segment) const
{
    return segment >= 0 && segment < m_segments.size() ? m_segments.at(segment).width : 0;
}

void SegmentedControl::setWidthForSegment(float width, int segment)
{
    if (segment < 0 || segment >= m_segments.size())
        return;
    m_segments[segment].width = std::max(0.0f, width);
    placeSegments();
}

bool SegmentedControl::isEnabledForSegment(int segment) const
{
    return segment >= 0 && segment < m_segments.size() && m_segments.at(segment).button->isEnabled();
}

void SegmentedControl::setEnabled(bool enabled, int segment)
{
    if (segment >= 0 && segment < m_segments.size())
        m_segments[segment].button->setEnabled(enabled);
}

int SegmentedControl::selectedSegment() const
{
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    if (QAbstractButton* button = m_group->button(segment)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void SegmentedControl::placeSegments()
{
    int x = borderWidth;
    for (const Segment& segment : std::as_const(m_segments)) {
        const int width = segment.width > 0 ? int(std::lround(segment.width)) : segment.button->sizeHint().width();
        setFrame(segment.button, QRect(x, 0, width, height()));
        x += width + separatorWidth;
    }
}

} // namespace appkit
