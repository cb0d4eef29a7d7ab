#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class SheetWindowController;

// The title area of the sheet frame: the sheet's icon and title, engraved on a blue gradient.
// Title and icon are taken once, when the frame is built.
class SheetTitleView : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 32;

    explicit SheetTitleView(SheetWindowController* controller, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QImage& icon() const { return m_icon; }

    // The icon's size: scaled down (never up) to fit a square of the view's height / 1.3.
    static QSizeF iconSize(const QSizeF& imageSize, double viewHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<SheetWindowController> m_sheetWindowController;
    QString m_title;
    QImage m_icon;
};
