#pragma once

#include <QLoggingCategory>

// The log category of the diary library and everything that logs through it.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
