#pragma once

#include <QLoggingCategory>

namespace foundation {

// The log category of the platform library itself.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace foundation
