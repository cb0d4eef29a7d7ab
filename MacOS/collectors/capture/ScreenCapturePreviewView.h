#pragma once

#include "MacOS/shell/views/WindowSwitchableView.h"

#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QTimer>

#include <memory>

class RunLoopThread;

// A live preview of a screen rectangle: while it is shown in a window or menu it captures the
// rectangle every 5 seconds on a thread of its own, without the program's windows, and shows
// the latest picture; until the first one arrives it shows a turning spinner.
class ScreenCapturePreviewView : public WindowSwitchableView {
    Q_OBJECT
public:
    explicit ScreenCapturePreviewView(QWidget* parent = nullptr);
    ~ScreenCapturePreviewView() override;

    // The empty rectangle means the main screen.
    QRectF captureRect() const;
    // While the preview runs, captures the new rectangle at once on the calling thread; before
    // that it is only kept for the start.
    void setCaptureRect(const QRectF& rect);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    bool start();
    void stop();
    bool isStarted() const { return m_started; }
    // From the start until the first capture has come back, failed or not.
    bool isSpinning() const { return m_spinningTimer.isActive(); }

    void showOnWindow() override;
    void hideFromWindow() override;
    void dispose() override;

    static constexpr int captureIntervalMilliseconds = 5000;
    static constexpr int spinningIntervalMilliseconds = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void capture();
    void startCapture();
    void stopCaptureTimer(RunLoopThread& thread);
    void spinningTimer();
    void stopSpinning();

    mutable QMutex m_captureRectMutex;
    QRectF m_captureRect;
    QImage m_image;
    bool m_started = false;
    std::shared_ptr<RunLoopThread> m_captureThread;
    std::unique_ptr<QTimer> m_captureTimer; // on the capture thread only
    QTimer m_spinningTimer;
    float m_progress = 0.0f;
};
