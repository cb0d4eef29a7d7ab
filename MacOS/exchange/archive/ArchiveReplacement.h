#pragma once

#include <QString>

// How a new archive takes the place of an old one: it is written beside it under a hidden
// name, and only a complete archive changes places with what lies at the chosen path, so that
// a failed or cancelled export never costs the user the archive they had. Only an archive is
// ever replaced: anything else at the path is left alone.
namespace ArchiveReplacement {

enum class Occupant { Nothing, Archive, SomethingElse };

// What lies at the path: an archive is a real folder with the archive's extension that holds
// only day folders (and hidden entries).
Occupant occupantOf(const QString& path, QString* why = nullptr);

// A new hidden folder beside the path to write the archive into; empty, with the reason, when
// it cannot be made.
QString makeFolderBeside(const QString& path, QString* why = nullptr);

// Writes whatever is still cached of the folder's file system to its disk: done before an old
// archive is given up. Blocks; not for the main thread.
bool syncFileSystem(const QString& folder, QString* why = nullptr);

// Moves the finished folder to the free path, or, with an archive there, puts the finished one
// in its place and says where the old one lies now, for the caller to remove. An archive that
// was at the path stays there when the new one cannot take its place.
bool putInPlace(const QString& finishedFolder, const QString& path, Occupant occupant, QString* oldArchive, QString* why = nullptr);

} // namespace ArchiveReplacement
