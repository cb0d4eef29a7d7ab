#include "LayerTransaction.h"

#include <QCoreApplication>
#include <QTimer>

#include <vector>

namespace appkit {
namespace {

std::vector<LayerTransaction::Settings>& transactions()
{
    static thread_local std::vector<LayerTransaction::Settings> stack;
    return stack;
}

// The innermost setting made, or none.
template <class T>
std::optional<T> lookUp(std::optional<T> LayerTransaction::Settings::*setting)
{
    const auto& stack = transactions();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it).*setting)
            return (*it).*setting;
    }
    return std::nullopt;
}

// A setting made outside every transaction opens an implicit one at the bottom of the stack,
// which ends when control returns to the event loop.
thread_local bool implicitTransactionOpen = false;

void openImplicitTransaction()
{
    transactions().emplace_back();
    implicitTransactionOpen = true;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QTimer::singleShot(0, application, [] {
        auto& stack = transactions();
        if (implicitTransactionOpen && !stack.empty())
            stack.erase(stack.begin());
        implicitTransactionOpen = false;
    });
}

template <class T>
void store(std::optional<T> LayerTransaction::Settings::*setting, const T& value)
{
    auto& stack = transactions();
    if (stack.empty())
        openImplicitTransaction();
    stack.back().*setting = value;
}

} // namespace

void LayerTransaction::begin()
{
    transactions().emplace_back();
}

void LayerTransaction::commit()
{
    auto& stack = transactions();
    if (stack.empty())
        return;
    stack.pop_back();
    if (stack.empty())
        implicitTransactionOpen = false;
}

double LayerTransaction::animationDuration()
{
    return lookUp(&Settings::animationDuration).value_or(defaultAnimationDuration);
}

void LayerTransaction::setAnimationDuration(double seconds)
{
    store(&Settings::animationDuration, seconds);
}

bool LayerTransaction::disableActions()
{
    return lookUp(&Settings::disableActions).value_or(false);
}

void LayerTransaction::setDisableActions(bool disable)
{
    store(&Settings::disableActions, disable);
}

std::optional<TimingFunction> LayerTransaction::animationTimingFunction()
{
    return lookUp(&Settings::timingFunction);
}

void LayerTransaction::setAnimationTimingFunction(const TimingFunction& function)
{
    store(&Settings::timingFunction, function);
}

LayerTransaction::Settings LayerTransaction::withDuration(double seconds)
{
    Settings settings;
    settings.animationDuration = seconds;
    return settings;
}

LayerTransaction::Settings LayerTransaction::withoutActions()
{
    Settings settings;
    settings.disableActions = true;
    return settings;
}

LayerTransaction::Scope::Scope(const Settings& settings)
{
    transactions().push_back(settings);
}

LayerTransaction::Scope::~Scope()
{
    commit();
}

} // namespace appkit
