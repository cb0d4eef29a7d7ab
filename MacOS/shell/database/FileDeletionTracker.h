#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Diary;

namespace store {
class Context;
struct ChangeSet;
}

// Keeps the diary's files folder in step with the store: after each save it removes the disk
// files of the file objects the save deleted, and on request it sweeps the folder for files
// that no file object claims.
class FileDeletionTracker : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    explicit FileDeletionTracker(Diary* diary, QObject* parent = nullptr);
    ~FileDeletionTracker() override;

    // Removes every entry of the files folder whose numeric name no file object carries; the
    // number of entries removed.
    int deleteLeakedFiles();

    // Stops observing and lets go of the diary.
    void dispose() override;

    // The file number an entry name stands for; 0 for names the diary does not write (not a
    // number, a leading zero, a leading dot).
    static qint64 internalIDOfEntryName(const QString& name);

private:
    void contextDidSave(const store::ChangeSet& changes);

    QPointer<store::Context> m_context;
    Diary* m_diary = nullptr;
};
