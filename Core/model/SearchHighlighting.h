#pragma once

#include "platform/objectstore/Predicate.h"

#include <QStringList>

#include <optional>

class LoggingAdditions;

// What the elements that answer search highlights read from a search's comparison.
namespace SearchHighlighting {

// The text that a "contains" comparison on one of the key paths searches for; nothing for any
// other predicate. A value that is no text raises "highlightsForPredicate: invalid value '%@'"
// through the element's log.
std::optional<QString> containsSearchText(const LoggingAdditions& element, const store::Predicate& predicate, const QStringList& keyPaths);

} // namespace SearchHighlighting
