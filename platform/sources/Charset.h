#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace sources {

// Conversion of text in a character set named by its registered (IANA) name, such as
// "iso-8859-1", "utf-8" or "windows-1252", through the C library's converters.
namespace Charset {

// True when the name names a character set this system can convert from.
bool isKnown(const QString& name);

// The bytes as text; nothing when the name is unknown or the bytes are not valid in that set.
std::optional<QString> decode(QByteArrayView bytes, const QString& name);

} // namespace Charset

} // namespace sources
