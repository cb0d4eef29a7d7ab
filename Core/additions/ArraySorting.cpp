#include "ArraySorting.h"

#include "Core/logging/CoreLog.h"

namespace ArraySorting::detail {

void logUnequalSizes()
{
    qCWarning(lcCore).noquote() << QStringLiteral("arrays are not equal sized");
}

} // namespace ArraySorting::detail
