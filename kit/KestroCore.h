#pragma once

#include <QString>

namespace kestro {

// The kit's version, for the about box and the logs.
QString kitVersion();

} // namespace kestro
