#pragma once

#include "MacOS/preferences/bindings/ValueTransformer.h"

// "AgentUsage" as the tag of the agent use pop-up: 0 "OnlyWhenLorvendaleIsRunning", 1 "Always",
// 2 "Never". Nothing, and anything unknown (logged), counts as "Always".
class GeneralPreferenceViewAgentUseValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;
};

// Whether the agent runs at all, by "AgentUsage": false for "Never" alone.
class GeneralPreferenceViewAgentNotDisabledValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
