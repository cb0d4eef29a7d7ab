#pragma once

#include "TypedElementConfigurationNode.h"

// The settings of the websites element. Changes of the stored key are announced under the
// property name too, so that a page hears a change made in either program.
class WebsiteConfigurationNode : public TypedElementConfigurationNode {
    Q_OBJECT
    Q_PROPERTY(bool onlyShowHostNames READ onlyShowHostNames WRITE setOnlyShowHostNames)
public:
    static inline const QString onlyShowHostNamesKey = QStringLiteral("OnlyShowHostNamesKeyName");

    Q_INVOKABLE explicit WebsiteConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    bool onlyShowHostNames() const;
    void setOnlyShowHostNames(bool only);
};
