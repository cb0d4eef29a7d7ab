#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// The clock and the repeating timers of the diagrams' layers (auto-repeating buttons, lazy image
// requests, gathered wheel movement). The program runs on the event loop's timers and a steady
// clock; tests put a source in place that they move by hand. Main thread only.
class DiagramTimers {
public:
    // A running repeating timer; it stops when it goes.
    class Repeating {
    public:
        virtual ~Repeating();
    };

    virtual ~DiagramTimers();
    // Seconds, never going back.
    virtual double now() const = 0;
    // Calls the tick every interval until the answer goes.
    virtual std::unique_ptr<Repeating> repeat(double intervalSeconds, std::function<void()> tick) = 0;

    static std::shared_ptr<DiagramTimers> shared();
    // None puts the event loop's timers back.
    static void replaceShared(std::shared_ptr<DiagramTimers> timers);
};

// Timers that fire only when told the time has come.
class ManualDiagramTimers final : public DiagramTimers {
public:
    double now() const override { return m_now; }
    std::unique_ptr<Repeating> repeat(double intervalSeconds, std::function<void()> tick) override;
    // Moves the clock on, firing every tick that falls due on the way, in time order.
    void advance(double seconds);
    int runningTimers() const;

private:
    struct Entry {
        int id = 0;
        double interval = 0;
        double due = 0;
        std::function<void()> tick;
    };
    class Handle;
    friend class Handle;

    double m_now = 0;
    int m_nextId = 1;
    std::shared_ptr<std::vector<Entry>> m_entries = std::make_shared<std::vector<Entry>>();
};
