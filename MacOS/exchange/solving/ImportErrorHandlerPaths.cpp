#include "ImportErrorHandlerPaths.h"

#include "ImportErrorHandler.h"

#include "MacOS/exchange/import/ImportErrors.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/ClassRegistry.h"

namespace ImportErrorHandlerPaths {

namespace {

// Trees read from outside are deep at most a few levels; deeper ones are not followed.
constexpr int maximumDepth = 32;

QList<ImportErrorHandlerPath> paths(const foundation::Error& error, const ImportErrorPosition& position)
{
    QList<ImportErrorHandlerPath> found;
    const bool handled = isHandled(error);
    const QList<foundation::Error> children = position.size() < maximumDepth ? ImportErrors::children(error) : QList<foundation::Error>();
    for (int index = 0; index < children.size(); ++index) {
        const QList<ImportErrorHandlerPath> childPaths = paths(children.at(index), position + ImportErrorPosition{index});
        if (childPaths.isEmpty()) {
            found.clear();
            break;
        }
        for (ImportErrorHandlerPath path : childPaths) {
            if (handled)
                path.prepend({error, position});
            found.append(path);
        }
    }
    if (found.isEmpty() && handled)
        found.append({{error, position}});
    return found;
}

} // namespace

bool isHandled(const foundation::Error& error)
{
    const QString name = ImportErrors::handlerClassName(error);
    if (name.isEmpty())
        return false;
    const QMetaObject* handlerClass = foundation::ClassRegistry::shared().classNamed(name);
    if (!foundation::ClassRegistry::isSubclass(handlerClass, &ImportErrorHandler::staticMetaObject)) {
        ClassLogger(QStringLiteral("ImportErrorSolvingSheetController")).log(QStringLiteral("unable to get class for name '%@'"), name);
        return false;
    }
    return true;
}

QList<ImportErrorHandlerPath> errorsWithHandlerPaths(const foundation::Error& error)
{
    return paths(error, {});
}

foundation::Error buildErrorIncludingSolutions(const foundation::Error& original, const QHash<ImportErrorPosition, QString>& solutions,
                                               const ImportErrorPosition& position)
{
    const foundation::Error underlying = original.errorForKey(foundation::ErrorKey::UnderlyingError);
    const bool hasList = original.userInfo().contains(ErrorAdditions::underlyingErrorsKey);
    const auto solution = solutions.constFind(position);
    if (underlying.isNull() && !hasList && solution == solutions.constEnd())
        return original;
    QVariantMap userInfo = original.userInfo();
    int index = 0;
    if (!underlying.isNull())
        userInfo.insert(foundation::ErrorKey::UnderlyingError,
                        QVariant::fromValue(buildErrorIncludingSolutions(underlying, solutions, position + ImportErrorPosition{index++})));
    if (hasList) {
        QList<foundation::Error> rebuilt;
        for (const foundation::Error& child : original.errorsForKey(ErrorAdditions::underlyingErrorsKey))
            rebuilt.append(buildErrorIncludingSolutions(child, solutions, position + ImportErrorPosition{index++}));
        userInfo.insert(ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue(rebuilt));
    }
    if (solution != solutions.constEnd())
        userInfo.insert(ImportErrors::solutionKey, *solution);
    return foundation::Error(original.domain(), original.code(), userInfo);
}

} // namespace ImportErrorHandlerPaths
