#include "LayerClock.h"

#include "platform/foundation/ReplaceableInstance.h"

namespace appkit {
namespace {

foundation::ReplaceableInstance<LayerClock>& sharedClock()
{
    static foundation::ReplaceableInstance<LayerClock> clock([] { return std::make_shared<SteadyLayerClock>(); });
    return clock;
}

} // namespace

LayerClock::~LayerClock() = default;

std::shared_ptr<LayerClock> LayerClock::shared()
{
    return sharedClock().get();
}

void LayerClock::replaceShared(std::shared_ptr<LayerClock> clock)
{
    sharedClock().replace(std::move(clock));
}

SteadyLayerClock::SteadyLayerClock()
{
    m_timer.start();
}

double SteadyLayerClock::now() const
{
    return double(m_timer.nsecsElapsed()) / 1e9;
}

} // namespace appkit
