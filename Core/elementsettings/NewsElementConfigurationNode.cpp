#include "NewsElementConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

#include "platform/foundation/UserDefaults.h"

LORVENDALE_REGISTER_CLASS(NewsElementConfigurationNode)

namespace {

QString setting(const QString& key, const QString& builtIn)
{
    const QString configured = foundation::UserDefaults::standard().string(key);
    return configured.isEmpty() ? builtIn : configured;
}

} // namespace

NewsElementConfigurationNode::NewsElementConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : ElementConfigurationNode(userDefaultsKey, parent)
{
}

QVariantMap NewsElementConfigurationNode::defaultFeed()
{
    return {{urlKey, setting(defaultFeedAddressKey, builtInFeedAddress)},
            {actualUrlKey, setting(defaultFeedActualAddressKey, builtInFeedActualAddress)}};
}

void NewsElementConfigurationNode::setDefaults()
{
    // The user's list stays, whenever it was written.
    if (containsValueForKey(urlsKey))
        return;
    setValue(QVariantList{defaultFeed()}, urlsKey);
}
