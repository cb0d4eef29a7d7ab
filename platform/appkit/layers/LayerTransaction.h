#pragma once

#include "TimingFunction.h"

#include <optional>

namespace appkit {

// Groups changes of layer properties and says how the implicit animations they start run:
// for how long, at what pace, or not at all. Transactions nest; a setting made in an inner
// transaction holds until it ends, and what it leaves unset comes from the outer ones. Outside
// every transaction, changes animate for a quarter of a second. Main thread only.
class LayerTransaction {
public:
    static constexpr double defaultAnimationDuration = 0.25;

    static void begin();
    static void commit();

    static double animationDuration();
    static void setAnimationDuration(double seconds);
    // With actions disabled, changes take effect at once.
    static bool disableActions();
    static void setDisableActions(bool disable);
    // None: each animation keeps its own pace, implicit ones the standard curve.
    static std::optional<TimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(const TimingFunction& function);

    // A transaction for the lifetime of the scope, with the settings given.
    struct Settings {
        std::optional<double> animationDuration;
        std::optional<bool> disableActions;
        std::optional<TimingFunction> timingFunction;
    };
    static Settings withDuration(double seconds);
    static Settings withoutActions();

    class Scope {
    public:
        explicit Scope(const Settings& settings = {});
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

} // namespace appkit
