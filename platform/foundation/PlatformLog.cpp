#include "PlatformLog.h"

namespace foundation {

Q_LOGGING_CATEGORY(lcPlatform, "lorvendale.platform")

} // namespace foundation
