#pragma once

#include "platform/foundation/PropertyListFile.h"

#include <QString>

#include <memory>

namespace sys {

// The preferences domain that both programs share: one property-list file among the
// preferences, kept with its value types and written under a lock file. Everyone in a process
// who opens the same domain shares one instance, so a write is seen at once in the process
// and by the other program after synchronize().
namespace PreferencesDomain {

std::shared_ptr<foundation::PropertyListFile> open(const QString& domain);

} // namespace PreferencesDomain

} // namespace sys
