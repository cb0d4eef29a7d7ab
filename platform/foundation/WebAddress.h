#pragma once

#include <QUrl>

namespace foundation {

// Whether the address is one the programs may fetch or hand to the web browser: http or https
// with a host. Every other scheme (file, javascript, custom handlers) is refused.
bool isWebAddress(const QUrl& url);

} // namespace foundation
