#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class LoggingAdditions;

// The diary's own errors: their domain, their keys, and the text of an error tree.
namespace ErrorAdditions {

inline const QString domain = QStringLiteral("Lorvendale");
// A list of child errors: the failures of the steps an operation ran.
inline const QString underlyingErrorsKey = QStringLiteral("KSUnderlyingErrorsKey");
// An exception caught while the operation ran.
inline const QString underlyingExceptionKey = QStringLiteral("KSUnderlyingExceptionKey");

// A new error in the diary's domain with code 1.
foundation::Error errorWithUserInfo(const QVariantMap& userInfo);

// An error in the diary's domain with a description and, optionally, code and more information.
foundation::Error errorWithDescription(const QString& description, qint64 code = 0, QVariantMap userInfo = {});

// A list of errors as a user-information value.
QVariant errorListValue(const QList<foundation::Error>& errors);

// The text of the error tree: its description (when asked), failure reason, validated object,
// detailed and underlying errors, caught exception and underlying error, one part per line.
QString recursiveDescription(const foundation::Error& error, bool includingTopMostDescription, bool userFriendly);

// Logs the whole tree (technical form) as an error of the given object.
void logRecursiveDescriptionForObject(const foundation::Error& error, const LoggingAdditions& object);

// Hands the error to the caller when it asked for it, or logs it for the given object.
void deliver(const foundation::Error& error, foundation::Error* out, const LoggingAdditions& object);

} // namespace ErrorAdditions
