#pragma once

#include "Core/configuration/ElementConfigurationNode.h"

// The settings of the news element: the feeds it reads, under "URLs". A new node starts with
// one feed, whose addresses are standard defaults.
class NewsElementConfigurationNode : public ElementConfigurationNode {
    Q_OBJECT
public:
    static inline const QString urlsKey = QStringLiteral("URLs");
    // The keys of one feed entry: the address as the user entered it, and the feed's own.
    static inline const QString urlKey = QStringLiteral("URL");
    static inline const QString actualUrlKey = QStringLiteral("ActualURL");

    // Standard defaults that name the default feed.
    static inline const QString defaultFeedAddressKey = QStringLiteral("DefaultNewsFeedURL");
    static inline const QString defaultFeedActualAddressKey = QStringLiteral("DefaultNewsFeedActualURL");
    // The distribution's own news: a feed that stays, from a host its users trust already.
    static inline const QString builtInFeedAddress = QStringLiteral("www.debian.org");
    static inline const QString builtInFeedActualAddress = QStringLiteral("https://www.debian.org/News/news");

    Q_INVOKABLE explicit NewsElementConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    // The default feed entry.
    static QVariantMap defaultFeed();

    // Writes the default feed list, unless a list is stored already.
    void setDefaults() override;
};
