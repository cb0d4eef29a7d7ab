#include "GradientRamp.h"

#include <algorithm>
#include <cmath>

namespace appkit {
namespace {

int channel(double value)
{
    return std::clamp(int(value * 255 + 0.5), 0, 255);
}

} // namespace

GradientRamp::GradientRamp(const QGradientStops& stops)
{
    m_locations.reserve(stops.size());
    m_colours.reserve(stops.size());
    for (const QGradientStop& stop : stops) {
        const QColor rgb = stop.second.toRgb();
        const double alpha = rgb.alphaF();
        const Premultiplied colour{rgb.redF() * alpha, rgb.greenF() * alpha, rgb.blueF() * alpha, alpha};
        // As in Qt's gradients, a later stop at the same location takes the earlier one's place.
        if (!m_locations.isEmpty() && m_locations.last() == stop.first) {
            m_colours.last() = colour;
            continue;
        }
        m_locations.append(stop.first);
        m_colours.append(colour);
    }
}

QRgb GradientRamp::at(double location) const
{
    if (m_colours.isEmpty())
        return 0;
    // Qt picks the nearest of its steps.
    const double step = std::clamp(std::floor(location * (steps - 1) + 0.5), 0.0, double(steps - 1)) / (steps - 1);
    return between(std::lower_bound(m_locations.cbegin(), m_locations.cend(), step) - m_locations.cbegin(), step);
}

QRgb GradientRamp::between(qsizetype next, double location) const
{
    Premultiplied colour;
    if (next == 0) {
        colour = m_colours.first();
    } else if (next == m_colours.size()) {
        colour = m_colours.last();
    } else {
        const double from = m_locations.at(next - 1);
        const double span = m_locations.at(next) - from;
        const double share = span > 0 ? (location - from) / span : 1;
        const Premultiplied& a = m_colours.at(next - 1);
        const Premultiplied& b = m_colours.at(next);
        const auto mix = [share](double x, double y) { return x + (y - x) * share; };
        colour = {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
    }
    return qRgba(channel(colour.red), channel(colour.green), channel(colour.blue), channel(colour.alpha));
}

GradientTable::GradientTable(const GradientRamp& ramp)
{
    if (ramp.m_colours.isEmpty())
        return;
    qsizetype next = 0;
    for (int i = 0; i < GradientRamp::steps; ++i) {
        const double location = double(i) / (GradientRamp::steps - 1);
        while (next < ramp.m_locations.size() && ramp.m_locations.at(next) < location)
            ++next;
        m_colours[size_t(i)] = ramp.between(next, location);
    }
}

} // namespace appkit
