#include "CoreLog.h"

Q_LOGGING_CATEGORY(lcCore, "lorvendale.core")
