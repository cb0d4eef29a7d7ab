#pragma once

#include "platform/foundation/Exception.h"

#include <QString>

namespace ExceptionAdditions {

// The exception's description and, when known, its call stack on the following lines.
QString descriptionWithCallStack(const foundation::Exception& exception);

} // namespace ExceptionAdditions
