#include "ErrorAlert.h"

#include "Core/logging/ErrorAdditions.h"
#include "MacOS/shell/sheets/AlertSheet.h"

namespace ErrorAlert {

AlertSheet* alertWithErrorInformation(const foundation::Error& error, const QString& message)
{
    auto* alert = new AlertSheet;
    const bool hasMessage = !message.isEmpty();
    const QString messageText = hasMessage ? message : error.localizedDescription();
    const QString informative = ErrorAdditions::recursiveDescription(error, hasMessage, true).trimmed();
    alert->setMessage(informative.isEmpty() ? messageText : messageText + QStringLiteral("\n\n") + informative);
    return alert;
}

} // namespace ErrorAlert
