#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The errors of an import form a tree: a day's failure, below it the list of failed element
// kinds, below each the failure of its importer. A node may name the class of a handler that
// knows remedies, carry an info for it, and, once the user chose a remedy in the solving sheet,
// the solution, which the import reads when it imports the day again.
namespace ImportErrors {

inline const QString handlerClassNameKey = QStringLiteral("KSImportErrorHandlerClassNameKey");
inline const QString infoKey = QStringLiteral("KSImportErrorInfoKey");
inline const QString solutionKey = QStringLiteral("KSImportErrorSolutionKey");

// Infos of the day and element-list errors.
inline const QString importDayFailedInfo = QStringLiteral("ImportDayFailedErrorInfo");
inline const QString saveFailedInfo = QStringLiteral("SaveFailedErrorInfo");
inline const QString importersFailedInfo = QStringLiteral("ImportersFailedErrorInfo");

// The solutions.
inline const QString skipDaySolution = QStringLiteral("SkipDaySolution");
inline const QString skipElementSolution = QStringLiteral("SkipElementSolution");
inline const QString useLocalTextSolution = QStringLiteral("UseLocalTextImportErrorSolution");
inline const QString useImportedTextSolution = QStringLiteral("UseImportedTextImportErrorSolution");
inline const QString appendImportedTextSolution = QStringLiteral("AppendImportedTextImportErrorSolution");

// The handler classes.
inline const QString dayHandlerClass = QStringLiteral("DayImportErrorHandler");
inline const QString saveFailedHandlerClass = QStringLiteral("SaveFailedImportErrorHandler");
inline const QString elementHandlerClass = QStringLiteral("ElementImportErrorHandler");
inline const QString textHandlerClass = QStringLiteral("TextImportErrorHandler");

// The info of a text conflict: a map with both texts (appkit::AttributedText).
inline const QString localTextInfoKey = QStringLiteral("LocalTextImportErrorInfoKey");
inline const QString importedTextInfoKey = QStringLiteral("ImportedTextImportErrorInfoKey");

QString handlerClassName(const foundation::Error& error);
QVariant info(const foundation::Error& error);
// The info when it is a text (the day infos, an element's kind identifier).
QString infoText(const foundation::Error& error);
QString solution(const foundation::Error& error);

// The error's children in order: its underlying error, then those of its list.
QList<foundation::Error> children(const foundation::Error& error);

} // namespace ImportErrors
