#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// The wait between the last edit of the day's text and its store. Each start begins the wait
// anew; the action runs once when a wait ends without another start. A test puts a timer of its
// own in its place and ends the wait itself.
class TextSaveTimer {
public:
    virtual ~TextSaveTimer() = default;
    virtual void start(std::function<void()> action) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The wait on the event loop's clock.
class TextSaveDelay : public TextSaveTimer {
public:
    static constexpr std::chrono::milliseconds saveDelay{10000};

    TextSaveDelay();

    void start(std::function<void()> action) override;
    void stop() override;
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
