#pragma once

#include <QImage>
#include <QWidget>

// The soft shadow along the left edge of the day page: always as wide as its image, with the
// corner image at its top.
class LeftShadowView : public QWidget {
    Q_OBJECT
public:
    explicit LeftShadowView(QWidget* parent = nullptr, const QRect& frame = QRect());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_cornerImage;
};

// The soft shadow along the top edge of the day page: always as high as its image, keeping its
// top edge, with the corner image at its left.
class TopShadowView : public QWidget {
    Q_OBJECT
public:
    explicit TopShadowView(QWidget* parent = nullptr, const QRect& frame = QRect());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_cornerImage;
};
