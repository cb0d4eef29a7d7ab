#include "ImportErrors.h"

#include "Core/logging/ErrorAdditions.h"

namespace ImportErrors {

QString handlerClassName(const foundation::Error& error)
{
    return error.userInfo().value(handlerClassNameKey).toString();
}

QVariant info(const foundation::Error& error)
{
    return error.userInfo().value(infoKey);
}

QString infoText(const foundation::Error& error)
{
    const QVariant value = info(error);
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

QString solution(const foundation::Error& error)
{
    return error.userInfo().value(solutionKey).toString();
}

QList<foundation::Error> children(const foundation::Error& error)
{
    QList<foundation::Error> found;
    const foundation::Error underlying = error.errorForKey(foundation::ErrorKey::UnderlyingError);
    if (!underlying.isNull())
        found.append(underlying);
    found.append(error.errorsForKey(ErrorAdditions::underlyingErrorsKey));
    return found;
}

} // namespace ImportErrors
