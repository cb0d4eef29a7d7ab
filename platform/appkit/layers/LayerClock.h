#pragma once

#include <QElapsedTimer>

#include <memory>

namespace appkit {

// The time, in seconds, that layer animations run against. The program runs on a steady clock;
// tests put a clock in its place that they move by hand.
class LayerClock {
public:
    virtual ~LayerClock();
    virtual double now() const = 0;

    static std::shared_ptr<LayerClock> shared();
    // None puts the steady clock back.
    static void replaceShared(std::shared_ptr<LayerClock> clock);
    static double currentTime() { return shared()->now(); }
};

// Seconds since the clock was made, never going back.
class SteadyLayerClock final : public LayerClock {
public:
    SteadyLayerClock();
    double now() const override;

private:
    QElapsedTimer m_timer;
};

// A clock that stands still until it is told the time.
class ManualLayerClock final : public LayerClock {
public:
    explicit ManualLayerClock(double time = 0) : m_time(time) {}
    double now() const override { return m_time; }
    void setTime(double time) { m_time = time; }
    void advance(double seconds) { m_time += seconds; }

private:
    double m_time;
};

} // namespace appkit
