#pragma once

#include "DiaryObject.h"

class Diary;

// The base of the element files: bytes kept outside the store, in the folder "files" of the
// diary's data folder, named by the file's internal number and its extension. The number
// comes from the diary's counter when the path is first needed and is never handed out again.
class File : public DiaryObject {
    STORE_ENTITY(File)
public:
    static inline const QString filesFolderName = QStringLiteral("files");

    STORE_ATTRIBUTE(QString, extension, setExtension)
    STORE_ATTRIBUTE(std::optional<qint64>, internalID, setInternalID)
    STORE_TO_ONE(Diary, diary, setDiary)
    // The item the file belongs to, whatever its kind.
    store::ManagedObject* item() const { return toOne(QStringLiteral("item")); }

    // The path in the file's own diary; null (logged) when it cannot be known.
    QString fullPath();
    // The path in the given diary, computed once and kept; for deleted files, whose diary is
    // gone. Extension and diary must be final before the first call.
    QString fullPathInDiary(Diary* diary);

    // The bytes; null when there is no such file or it cannot be read.
    QByteArray readData();
    // Replaces the bytes with the data as one step: a reader sees the old bytes or the new
    // ones. Null data removes the file.
    bool copyData(const QByteArray& data);
    // Replaces the bytes with those of the file at the path, as one step.
    bool copyDataFromPath(const QString& sourcePath);
    bool copyDataFromFile(File* other);

protected:
    // Called after each successful write.
    virtual void didUpdatedData() {}
    // The extension a new file of the kind gets.
    virtual QString defaultExtension() const { return QString(); }
    void awakeFromInsert() override;

private:
    QString m_fullPath;
};
