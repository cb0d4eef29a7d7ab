#include "ProgramClass.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/ClassRegistry.h"

namespace ProgramClass {

namespace {

ClassLogger& logger()
{
    static ClassLogger classLogger(QStringLiteral("ProgramClass"));
    return classLogger;
}

} // namespace

bool exists(const QString& className)
{
    return foundation::ClassRegistry::shared().contains(className);
}

std::unique_ptr<QObject> newInstance(const QString& className)
{
    const QMetaObject* metaObject = foundation::ClassRegistry::shared().classNamed(className);
    if (!metaObject)
        return nullptr;
    std::unique_ptr<QObject> instance(metaObject->newInstance());
    if (!instance)
        logger().error(QStringLiteral("unable to allocate class '%@'"), className);
    return instance;
}

void logMissingInterface(const QString& className)
{
    logger().error(QStringLiteral("class '%@' does not offer what its callers need"), className);
}

} // namespace ProgramClass
