#pragma once

#include "TypedElementConfigurationNode.h"

// The settings of the music element: how long a song must have played to be shown. Changes of
// the stored key are announced under the property name too.
class MusicConfiguration : public TypedElementConfigurationNode {
    Q_OBJECT
    Q_PROPERTY(quint64 minimumSeconds READ minimumSeconds WRITE setMinimumSeconds)
public:
    static inline const QString minimumSecondsKey = QStringLiteral("MinimumSecondsNumber");
    static constexpr quint64 defaultMinimumSeconds = 10;

    Q_INVOKABLE explicit MusicConfiguration(const QString& userDefaultsKey, QObject* parent = nullptr);

    quint64 minimumSeconds() const;
    void setMinimumSeconds(quint64 seconds);
};
