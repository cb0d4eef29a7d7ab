#include "ExceptionAdditions.h"

namespace ExceptionAdditions {

QString descriptionWithCallStack(const foundation::Exception& exception)
{
    if (exception.callStackSymbols().isEmpty())
        return exception.description();
    return exception.description() + QLatin1Char('\n') + exception.callStackSymbols().join(QLatin1Char('\n'));
}

} // namespace ExceptionAdditions
