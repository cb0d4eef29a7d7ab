#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include <functional>

class ProgressWindowController;

// The progress window. It refuses to come forward while its controller does not allow it, so
// that code bringing every window forward cannot reveal it.
class ProgressWindow : public appkit::Window, public LoggingAdditions {
    Q_OBJECT
public:
    explicit ProgressWindow(ProgressWindowController* controller);

    void setVisible(bool visible) override;

private:
    QPointer<ProgressWindowController> m_controller;
};

// The window's content: a text line and a bar under two fine lines along the top.
class ProgressWindowContentView : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindowContentView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The small window shown while the program launches, loads or deletes the diary: a title and a
// bar from 0 to 100 that follows a fraction from 0 to 1.
class ProgressWindowController : public appkit::WindowController {
    Q_OBJECT
public:
    explicit ProgressWindowController(QObject* parent = nullptr);

    void showWindow() override;
    void close() override;

    float progress() const { return m_progress; }
    // The bar shows the fraction at once, even while the main thread stays busy.
    void setProgress(float progress);
    QString title() const { return m_title; }
    void setTitle(const QString& title);

    bool allowVisibility() const { return m_allowVisibility; }

    // Runs the work once the window is on screen with its text drawn, so that work holding the
    // main thread does not leave it an empty frame; at once when it is not shown or already
    // there. A window system that never maps it is waited for a short while only.
    void performWhenShown(std::function<void()> work);
    static constexpr int longestWaitMilliseconds = 1000;

    // The bar's value for a fraction: its hundredfold, kept within the bar's range.
    static int barValue(float progress);

    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QLabel* label() const { return m_label; }

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_label;
    QString m_title;
    float m_progress = 0;
    bool m_allowVisibility = false;
    QList<std::function<void()>> m_waitingWork;
};
