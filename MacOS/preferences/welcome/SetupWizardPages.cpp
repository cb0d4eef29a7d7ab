#include "SetupWizardPages.h"

#include "WeatherPlaceSetupPage.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"

#include <QHash>

namespace SetupWizardPages {
namespace {

// The plain pages, by kind identifier.
const QHash<QString, const QMetaObject*>& plainPages()
{
    static const QHash<QString, const QMetaObject*> pages{
        {QStringLiteral("Weather"), &WeatherPlaceSetupPage::staticMetaObject},
    };
    return pages;
}

const ClassLogger& logger()
{
    static const ClassLogger logger(QStringLiteral("SetupWizardPages"));
    return logger;
}

bool isConfigurationView(const QMetaObject* metaObject)
{
    return metaObject && metaObject->inherits(&ElementConfigurationViewController::staticMetaObject);
}

} // namespace

const QMetaObject* pageClass(const ElementInfo& info)
{
    if (const QMetaObject* own = info.configurationViewControllerClass(); isConfigurationView(own))
        return own;
    return plainPages().value(info.id());
}

std::unique_ptr<ElementConfigurationViewController> makePage(const ElementInfo& info)
{
    const QMetaObject* metaObject = pageClass(info);
    if (!metaObject)
        return {};
    std::unique_ptr<QObject> instance(metaObject->newInstance());
    if (!qobject_cast<ElementConfigurationViewController*>(instance.get())) {
        logger().error(QStringLiteral("unable to make the configuration view of class '%@'"), QString::fromLatin1(metaObject->className()));
        return {};
    }
    return std::unique_ptr<ElementConfigurationViewController>(static_cast<ElementConfigurationViewController*>(instance.release()));
}

bool requiresConfiguration(const ElementInfo& info)
{
    // The question goes to an instance made for it, before it is given anything.
    const std::unique_ptr<ElementConfigurationViewController> page = makePage(info);
    return page && page->requiresConfiguration(info.configuration());
}

QList<ElementInfo*> kindsRequiringConfiguration()
{
    QList<ElementInfo*> kinds;
    for (const QVariant& entry : ElementInfo::defaultElements()) {
        const QString id = entry.toMap().value(ElementInfo::elementIdKey).toString();
        ElementInfo* info = ElementInfo::elementInfoForElementId(id);
        if (!info) {
            logger().error(QStringLiteral("missing element info for element id '%@'"), id);
            continue;
        }
        if (requiresConfiguration(*info))
            kinds.append(info);
    }
    return kinds;
}

} // namespace SetupWizardPages
