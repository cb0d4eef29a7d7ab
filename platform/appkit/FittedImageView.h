#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace appkit {

// Shows one picture as large as fits the view, its proportions kept, centred; the picture
// follows the view's size as it is resized.
class FittedImageView : public QWidget {
    Q_OBJECT
public:
    explicit FittedImageView(QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

    // Where the picture is drawn for the view's current size; empty without a picture.
    QRect imageRect() const;
    static QRect fittedRect(const QSize& picture, const QRect& room);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    // The picture scaled for the last size drawn, so that a repaint does not scale it again.
    QPixmap m_scaled;
};

} // namespace appkit
