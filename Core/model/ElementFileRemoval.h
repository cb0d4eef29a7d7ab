#pragma once

#include "platform/objectstore/FetchRequest.h"

namespace store {
class Context;
}

#include <QStringList>

class Diary;

// The disk files of element files that a save deleted: the bytes go only once the deletion is
// saved, so a failed or rolled-back save keeps them.
namespace ElementFileRemoval {

// The paths of the files of every File object deleted by the save, also of those inserted and
// deleted again before it, whose bytes may have been written meanwhile.
QStringList pathsOfDeletedFiles(const store::ChangeSet& saved, Diary* diary);
// The paths of the files that unsaved new File objects of the context have already written,
// deleted again or not: a rollback drops the objects, and their bytes must go with them.
QStringList pathsOfWrittenInsertedFiles(const store::Context& context);
// Removes the files, logging each that cannot be removed; true when all went.
bool removeFiles(const QStringList& paths);
// Drops every unsaved change of the context, and the bytes its new files already wrote.
void rollBack(store::Context& context);

} // namespace ElementFileRemoval
