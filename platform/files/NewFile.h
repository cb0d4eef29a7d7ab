#pragma once

#include <QByteArrayView>
#include <QString>

namespace files {

// Writes the bytes into a file that must not exist yet; a file that could not be written
// completely is removed again. False, with the system's reason, on failure.
bool writeNewFile(const QString& path, QByteArrayView bytes, int permissions, QString* why = nullptr);

} // namespace files
