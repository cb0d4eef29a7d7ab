#pragma once

#include <QImage>
#include <QWidget>

// A soft shadow along one edge of the day page: as thick as its image across the edge and
// stretched along it, with the corner image where the top and left shadows meet.
class EdgeShadowView : public QWidget {
    Q_OBJECT
protected:
    EdgeShadowView(QWidget* parent, const QRect& frame, const char* imageName, Qt::Orientation along);

    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_cornerImage;
    Qt::Orientation m_along;
};

// The shadow along the left edge: always as wide as its image, the corner at its top.
class LeftShadowView : public EdgeShadowView {
    Q_OBJECT
public:
    explicit LeftShadowView(QWidget* parent = nullptr, const QRect& frame = QRect());
};

// The shadow along the top edge: always as high as its image, keeping its top edge, the corner
// at its left.
class TopShadowView : public EdgeShadowView {
    Q_OBJECT
public:
    explicit TopShadowView(QWidget* parent = nullptr, const QRect& frame = QRect());
};
