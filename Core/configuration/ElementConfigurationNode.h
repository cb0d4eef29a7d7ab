#pragma once

#include "ConfigurationNode.h"

// The settings of one element kind, under the kind's identifier. Kinds with settings of their
// own subclass it and write their defaults when the node is made for the first time.
class ElementConfigurationNode : public ConfigurationNode {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ElementConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    // Writes the kind's defaults; the registry calls it once, on a node that is new.
    virtual void setDefaults();
};
