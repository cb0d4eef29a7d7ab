#include "DiagramChoices.h"

#include "Core/model/Diagram.h"

namespace DiagramChoices {

namespace {

// The data whose period can be cut into parts when drawn as bars or lines.
bool isMeasuredOverTime(qint64 data)
{
    switch (data) {
    case Diagram::ComputerUsage:
    case Diagram::Feeling:
    case Diagram::Temperature:
    case Diagram::ScreenCaptures:
    case Diagram::Pictures:
    case Diagram::CameraImages:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<qint64> typesForData(qint64 data)
{
    switch (data) {
    case Diagram::Topics:
    case Diagram::Places:
    case Diagram::Contacts:
        return {Diagram::Bar, Diagram::Cloud, Diagram::Pie};
    case Diagram::ComputerUsage:
    case Diagram::Temperature:
        return {Diagram::Bar, Diagram::Lines};
    case Diagram::Feeling:
    case Diagram::ApplicationUsage:
        return {Diagram::Bar, Diagram::Pie, Diagram::Lines};
    case Diagram::WeatherType:
        return {Diagram::Pie};
    case Diagram::Events:
    case Diagram::News:
        return {Diagram::Timeline};
    case Diagram::ScreenCaptures:
    case Diagram::Pictures:
    case Diagram::CameraImages:
        return {Diagram::Flow};
    default:
        return {};
    }
}

SplitControls splitControls(qint64 data, std::optional<qint64> type)
{
    if (!isMeasuredOverTime(data) || !type)
        return {false, false, false};
    if (*type == Diagram::Bar)
        return {true, std::nullopt, true};
    if (*type == Diagram::Lines)
        return {false, true, true};
    return {false, false, false};
}

std::optional<PeriodControls> periodControls(qint64 periodType)
{
    switch (periodType) {
    case Diagram::PeriodYear:
        return PeriodControls{false, false, true, false, true};
    case 2:
        // A period type that is never drawn: the controls stay as they are.
        return std::nullopt;
    case Diagram::PeriodMonth:
        return PeriodControls{true, false, false, false, true};
    case Diagram::PeriodDay:
        return PeriodControls{true, true, false, false, true};
    case Diagram::PeriodCustomRange:
        return PeriodControls{false, false, false, true, false};
    default:
        // The whole diary, a span of units and anything else need no dates.
        return PeriodControls{};
    }
}

} // namespace DiagramChoices
