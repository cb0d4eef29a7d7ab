#include "KitLog.h"

Q_LOGGING_CATEGORY(lcKit, "lorvendale.kit")
