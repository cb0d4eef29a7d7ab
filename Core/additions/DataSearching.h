#pragma once

#include "platform/foundation/Range.h"

#include <QByteArray>

namespace DataSearching {

// The first occurrence of the pattern that lies wholly inside the range, searched from the
// range's start (forward) or from its end (backward); Range::notFound() when there is none.
// An empty pattern matches at the first position tried. A range reaching past the data is
// searched only where it overlaps the data.
foundation::Range rangeOfData(const QByteArray& data, const QByteArray& pattern, bool forward, foundation::Range range);

} // namespace DataSearching
