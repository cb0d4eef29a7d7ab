#pragma once

#include <QColor>
#include <QGradientStops>
#include <QList>

#include <array>

namespace appkit {

// The colours of a gradient's stops at any location from 0 to 1, premultiplied and blended between
// the stops as Qt blends them, in the 1024 steps Qt draws, for gradients whose pixels we compute
// ourselves. Before 0 and after 1 the end colours go on.
class GradientRamp {
public:
    static constexpr int steps = 1024;

    explicit GradientRamp(const QGradientStops& stops);

    QRgb at(double location) const;

private:
    friend class GradientTable;
    // The colour between the stops at index next - 1 and next (none: before the first stop).
    QRgb between(qsizetype next, double location) const;

    struct Premultiplied {
        double red = 0, green = 0, blue = 0, alpha = 0;
    };

    QList<double> m_locations;
    QList<Premultiplied> m_colours;
};

// The ramp's colours at each of its steps looked up at once, for many pixels.
class GradientTable {
public:
    explicit GradientTable(const GradientRamp& ramp);

    QRgb at(double location) const
    {
        const double index = location * (GradientRamp::steps - 1) + 0.5;
        if (!(index > 0))
            return m_colours.front();
        return index >= GradientRamp::steps ? m_colours.back() : m_colours[size_t(index)];
    }

    // The colour of one of the steps, from 0 to GradientRamp::steps - 1.
    QRgb atStep(int step) const { return m_colours[size_t(step)]; }

private:
    std::array<QRgb, GradientRamp::steps> m_colours{};
};

} // namespace appkit
