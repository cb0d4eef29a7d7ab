#include "ElementFileRemoval.h"

#include "File.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Context.h"

#include <QFile>

namespace ElementFileRemoval {

namespace {

// A file gets its number together with its path; one without has written nothing.
bool mayHaveWritten(const File& file)
{
    return file.internalID().has_value();
}

} // namespace

QStringList pathsOfDeletedFiles(const store::ChangeSet& saved, Diary* diary)
{
    QStringList paths;
    for (store::ManagedObject* object : saved.deleted) {
        if (auto* file = dynamic_cast<File*>(object)) {
            const QString path = file->fullPathInDiary(diary);
            if (!path.isNull())
                paths.append(path);
        }
    }
    for (store::ManagedObject* object : saved.invalidated) {
        auto* file = dynamic_cast<File*>(object);
        if (!file || !mayHaveWritten(*file))
            continue;
        const QString path = file->fullPathInDiary(diary);
        if (!path.isNull() && QFile::exists(path))
            paths.append(path);
    }
    return paths;
}

QStringList pathsOfWrittenInsertedFiles(const store::Context& context)
{
    QStringList paths;
    // Registered rather than only inserted: those deleted again count too.
    for (store::ManagedObject* object : context.registeredObjects()) {
        auto* file = dynamic_cast<File*>(object);
        if (!file || !file->isInserted() || !mayHaveWritten(*file))
            continue;
        const QString path = file->fullPath();
        if (!path.isNull() && QFile::exists(path))
            paths.append(path);
    }
    return paths;
}

bool removeFiles(const QStringList& paths)
{
    bool removedAll = true;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.remove()) {
            ClassLogger(QStringLiteral("ElementFileRemoval")).error(QStringLiteral("unable to delete file at path '%@': %@"), path, file.errorString());
            removedAll = false;
        }
    }
    return removedAll;
}

void rollBack(store::Context& context)
{
    const QStringList written = pathsOfWrittenInsertedFiles(context);
    context.rollback();
    removeFiles(written);
}

} // namespace ElementFileRemoval
