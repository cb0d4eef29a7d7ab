#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace appkit {

// A row of segments of which one may be selected. Each segment has a label and a width; a
// width of 0 lets the segment take the width its label needs.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    // The border around the row and the separator after each segment.
    static constexpr int borderWidth = 2;
    static constexpr int separatorWidth = 1;

    explicit SegmentedControl(QWidget* parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);

    QString label(int segment) const;
    void setLabel(const QString& label, int segment);

    float widthForSegment(int segment) const;
    void setWidthForSegment(float width, int segment);

    // A disabled segment takes no clicks; segments are enabled when made.
    bool isEnabledForSegment(int segment) const;
    void setEnabled(bool enabled, int segment);

    // -1 when none is selected.
    int selectedSegment() const;
    void setSelectedSegment(int segment);

Q_SIGNALS:
    void segmentClicked(int segment);

private:
    struct Segment {
        QToolButton* button = nullptr;
        float width = 0;
    };

    void placeSegments();

    QList<Segment> m_segments;
    QButtonGroup* m_group;
};

} // namespace appkit
