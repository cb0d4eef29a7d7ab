#pragma once

#include "platform/foundation/Error.h"

#include <QString>

// One file of an archived day, copied into the import's temporary folder. An importer takes it
// into the diary by moving it to the path of the diary's new file object; when the day is
// rolled back, the file goes back to its temporary place, so that the day can be imported
// again.
class ImporterFile {
public:
    ImporterFile(QString tempPath, QString globalID);

    const QString& globalID() const { return m_globalID; }
    const QString& tempPath() const { return m_tempPath; }
    // Where the file was moved into the diary; empty while it was not.
    const QString& movedPath() const { return m_movedPath; }

    // Removes an item at the destination first. The error is the file system's.
    bool moveFileToPath(const QString& destination, foundation::Error* error);
    void moveBackToTempPath();
    // Removes the temporary copy unless the file was taken into the diary.
    void deleteTempFile();

private:
    QString m_tempPath;
    QString m_globalID;
    QString m_movedPath;
};
