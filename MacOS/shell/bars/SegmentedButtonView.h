#pragma once

#include "platform/appkit/SegmentedControl.h"

#include <QImage>

// Draws one segment of a SegmentedButtonView: a green ground, the background picture stretched
// over it and a red outline, under the segment's own drawing.
class SegmentedButtonViewCell {
public:
    // Loads the background picture.
    void awakeFromNib();
    void drawSegment(QPainter& painter, const QRectF& frame) const;

private:
    QImage m_image;
};

// A segmented control whose segments are drawn over a background picture.
class SegmentedButtonView : public appkit::SegmentedControl {
    Q_OBJECT
public:
    explicit SegmentedButtonView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SegmentedButtonViewCell m_cell;
};
