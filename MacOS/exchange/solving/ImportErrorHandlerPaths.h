#pragma once

#include "platform/foundation/Error.h"

#include <QHash>
#include <QList>
#include <QString>

// Where an error lies in its tree: the indexes of the children (ImportErrors::children) from
// the root down; the root's is empty.
using ImportErrorPosition = QList<int>;

struct ImportErrorPathStep {
    foundation::Error error;
    ImportErrorPosition position;
};

// From an outer to an inner error of one tree, holding only errors whose handler class the
// program has: one question for the user, each handler on it offering its remedy.
using ImportErrorHandlerPath = QList<ImportErrorPathStep>;

namespace ImportErrorHandlerPaths {

// The paths of an error. A child without any path below it takes away the paths found so far
// and ends the walk, so that an error is never half answered; a handled error without a path
// below it is a path of its own. A day error over two failed kinds gives one path per kind,
// each also offering to skip the whole day.
QList<ImportErrorHandlerPath> errorsWithHandlerPaths(const foundation::Error& error);

// Whether the error names a handler class the program has (logged when it names a missing one).
bool isHandled(const foundation::Error& error);

// The tree with the user's solutions written into it; subtrees without a solution stay as they
// were.
foundation::Error buildErrorIncludingSolutions(const foundation::Error& original, const QHash<ImportErrorPosition, QString>& solutions,
                                               const ImportErrorPosition& position = {});

} // namespace ImportErrorHandlerPaths
