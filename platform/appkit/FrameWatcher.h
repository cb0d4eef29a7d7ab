#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace appkit {

// Announces a widget's frame changes (its geometry in its parent) at once, whether the widget
// is on screen or not. Qt holds back move and resize events of hidden widgets until they are
// shown; frames set through setFrame() below are announced right away, and changes that Qt
// makes itself (a window resized by the user) arrive through the widget's events.
class FrameWatcher : public QObject {
    Q_OBJECT
public:
    // The watcher of the widget, made on first use; it lives as long as the widget.
    static FrameWatcher* of(QWidget* widget);
    // The watcher when the widget has one; frame changes of other widgets are not announced.
    static FrameWatcher* existing(const QWidget* widget);

    QWidget* widget() const;

    // Announces a change when the frame differs from the one announced last.
    void check();

Q_SIGNALS:
    void frameChanged(QWidget* widget, const QRect& oldFrame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrameWatcher(QWidget* widget);

    QPointer<QWidget> m_widget;
    QRect m_lastFrame;
};

// Sets the frame and announces it. Nothing happens when the frame is the current one.
void setFrame(QWidget* widget, const QRect& frame);
// The same with the origin kept.
void setFrameSize(QWidget* widget, const QSize& size);
// The same with the size kept.
void setFrameOrigin(QWidget* widget, const QPoint& origin);

// A frame computed in fractional points, rounded to whole pixels the way every view here does.
QRect roundedFrame(const QRectF& frame);

} // namespace appkit
