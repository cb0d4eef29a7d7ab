#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The base of views that must work only while they are really on screen, such as live
// previews. It calls showOnWindow once when the view arrives in a window (a window, a dialog
// or a menu), and hideFromWindow once when that window closes. Both calls come on a later turn
// of the event loop, after the change of the window has completed.
class WindowSwitchableView : public QWidget, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    explicit WindowSwitchableView(QWidget* parent = nullptr);
    ~WindowSwitchableView() override;

    // Called when the view starts being shown; subclasses start their work here.
    virtual void showOnWindow();
    // Called when the view stops being shown; subclasses stop their work here.
    virtual void hideFromWindow();

    // Ends the observation of the window.
    void dispose() override;

    // showOnWindow has been called and hideFromWindow not yet.
    bool isShown() const { return m_shown; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleMoveToWindow(QWidget* window);
    void viewDidMoveToWindowOnMainThread(QWidget* window);
    void stopObservingWindow();
    // A subclass's failure is logged, never passed on into the event loop.
    void callLoggingFailure(const QString& operation, const std::function<void()>& call);

    bool m_shown = false;
    QPointer<QWidget> m_observingWindow;
};
