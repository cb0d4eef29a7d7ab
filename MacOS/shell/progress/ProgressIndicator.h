#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <chrono>
#include <functional>

class QPainter;
class ProgressIndicator;

// Whom the indicator tells what to show: the application delegate of the main program, which
// puts the progress window up and takes it down.
class ProgressIndicatorDelegate {
public:
    virtual ~ProgressIndicatorDelegate() = default;
    virtual void showProgressIndicator(ProgressIndicator& indicator, float progress, const QString& title) = 0;
    virtual void hideProgressIndicator(ProgressIndicator& indicator) = 0;
};

// The progress of long operations, one per process. Operations nest: each opens a level with a
// number of steps and a title, steps it and closes it. The indicator turns the nesting into one
// title (the innermost one that is not empty) and one fraction from 0 to 1. Main thread only.
class ProgressIndicator : public LoggingAdditions {
public:
    using Pause = std::function<void(std::chrono::microseconds)>;

    static ProgressIndicator& sharedIndicator();

    void push(int steps, const QString& title = {});
    void pushTitle(const QString& title);
    void step();
    // One step of the innermost level; a title given replaces the level's title.
    void stepTitle(const QString& title);
    // Replaces the innermost title when a title is given and a level is open.
    void setTitle(const QString& title);
    // Completes the innermost level's steps and closes it. After the last level the finished
    // state stays on screen briefly.
    void popTitle();

    bool allowVisible() const { return m_allowVisible; }
    void setAllowVisible(bool allow);
    void updateVisibility();

    float progress() const { return m_progress; }
    QString title() const;
    int depth() const { return int(m_stepsStack.size()); }
    bool isVisible() const { return m_visible; }

    ProgressIndicatorDelegate* delegate() const { return m_delegate; }
    void setDelegate(ProgressIndicatorDelegate* delegate);

    // How the last pop keeps the completed state on screen before the window goes: unless
    // replaced, the window stays half a second while the event loop runs on.
    void setPause(Pause pause);
    // That hold, the pause unless replaced.
    Pause completedStateHold();

    // The spinner: twelve spokes, the opaque one leading; the value moves it by one spoke per
    // twelfth. Flipped coordinates grow downwards, as they do on every widget.
    struct Spoke {
        QLineF line;
        float opacity = 0;
    };
    struct Spinner {
        std::array<Spoke, 12> spokes;
        double lineWidth = 0;
        double innerRadius = 0;
        double outerRadius = 0;
    };
    static Spinner spinnerGeometry(bool spinning, double value, const QRectF& frame, bool flipped);
    // Draws the spinner in the grey level given (0 black, 1 white).
    static void drawWithSpinning(QPainter& painter, bool spinning, double value, const QRectF& frame, float white = 0);

private:
    ProgressIndicator();

    void grow(int steps);
    void holdCompletedState(std::chrono::microseconds duration);

    QList<QString> m_titleStack;
    QList<int> m_stepsStack;
    QList<int> m_progressStack;
    bool m_allowVisible = true;
    bool m_visible = false;
    float m_progress = 0;
    ProgressIndicatorDelegate* m_delegate = nullptr;
    Pause m_pause;
    // The completed state stays on screen until the hold of the last pop ends.
    bool m_holding = false;
    int m_holdCount = 0;
};
