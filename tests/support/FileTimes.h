#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace testsupport {

// Gives the file that modification time (and access time); false when the system refuses.
bool setModificationTime(const QString& path, const QDateTime& time);

// Writes the bytes to a new file, making its folder; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace testsupport
