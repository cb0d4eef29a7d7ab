#pragma once

#include "ButtonBarItem.h"

#include "Core/logging/LoggingAdditions.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <limits>

// A bar of small image buttons, laid out left to right, in the style of list footers: each
// button shows its tool tip, looks pressed while held, runs its action when released over it,
// or at once when it has a menu, which then pops up below it. Disabled buttons draw their image
// faintly and do not react.
class ButtonBarView : public QWidget, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();
    // The widest an image may be; it also keeps 2 points above and below.
    static constexpr double maximumImageWidth = 100;
    // Space left and right of an image, and the width of a button without one.
    static constexpr double imagePadding = 10;
    static constexpr double emptyButtonWidth = 20;

    explicit ButtonBarView(QWidget* parent = nullptr);
    ~ButtonBarView() override;

    const QList<ButtonBarItem*>& items() const { return m_items; }
    // The bar takes an item that has no owner yet.
    void addButton(ButtonBarItem* item);
    void insertButton(ButtonBarItem* item, int index);
    void removeButtonAtIndex(int index);
    void removeButton(ButtonBarItem* item);

    bool drawLeftBorder() const { return m_drawLeftBorder; }
    void setDrawLeftBorder(bool draw);
    bool drawBottomBorder() const { return m_drawBottomBorder; }
    void setDrawBottomBorder(bool draw);
    bool drawRightBorder() const { return m_drawRightBorder; }
    void setDrawRightBorder(bool draw);
    // Shrinks the bar to the width its buttons need; it never widens itself.
    bool autoWidth() const { return m_autoWidth; }
    void setAutoWidth(bool autoWidth);

    // The background picture's height, one more with the bottom border.
    int defaultHeight() const;
    void layout();
    // The bounds less the border lines.
    QRectF backgroundFrame() const { return m_backgroundFrame; }
    qint64 indexUnderMouse() const { return m_indexUnderMouse; }
    qint64 indexMouseDown() const { return m_indexMouseDown; }
    bool isPushingButton() const { return m_pushingButton; }
    ButtonBarItem* itemAt(const QPointF& point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void hover(qint64 index);
    void endPress();
    void perform(ButtonBarItem* item);

    QList<ButtonBarItem*> m_items;
    QImage m_backgroundImage;
    QColor m_borderLineColor;
    QImage m_sepImage;
    bool m_drawLeftBorder = false;
    bool m_drawBottomBorder = false;
    bool m_drawRightBorder = false;
    QRectF m_backgroundFrame;
    bool m_pushingButton = false;
    qint64 m_indexUnderMouse = notFound;
    qint64 m_indexMouseDown = notFound;
    QColor m_pushOverlayColor;
    bool m_autoWidth = false;
};

// A plain footer bar: a grey gradient under a dark top line with a light line below it.
class BottomBarView : public QWidget {
    Q_OBJECT
public:
    explicit BottomBarView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_gradientTop;
    QColor m_gradientBottom;
    QColor m_topLineColor;
    QColor m_topLineShadowColor;
};
