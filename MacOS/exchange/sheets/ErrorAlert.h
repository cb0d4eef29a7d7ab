#pragma once

#include "platform/foundation/Error.h"

#include <QString>

class AlertSheet;

// The alert that the export and import sheets show for a failure: the message (or, without
// one, the error's own description) and below it what went wrong, step by step, in words for
// the user. The caller adds its buttons.
namespace ErrorAlert {

AlertSheet* alertWithErrorInformation(const foundation::Error& error, const QString& message);

} // namespace ErrorAlert
