#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QSplitter;

// The grip at the right end of the sidebar's bottom bar: dragging it sideways moves the divider
// of the nearest split view that encloses it, the one between the sidebar and the page, so that
// the sidebar's right edge follows the mouse with the grab offset kept.
class SelectionViewResizeImageView : public QWidget {
    Q_OBJECT
public:
    explicit SelectionViewResizeImageView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The split view a drag moves; none outside a drag.
    QSplitter* splitView() const { return m_splitView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSplitter* enclosingSplitView() const;

    QImage m_background;
    QPointer<QSplitter> m_splitView;
    // The grab point's distance from the grip's right edge, negative.
    float m_dx = 0;
};
