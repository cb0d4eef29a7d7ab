#pragma once

#include <QLoggingCategory>

// The log category of the drawing and utility kit: its lines go to the system log.
Q_DECLARE_LOGGING_CATEGORY(lcKit)
