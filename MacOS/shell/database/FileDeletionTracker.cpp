#include "FileDeletionTracker.h"

#include "Core/model/Diary.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/model/File.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

FileDeletionTracker::FileDeletionTracker(Diary* diary, QObject* parent)
    : QObject(parent)
    , m_context(diary ? diary->managedObjectContext() : nullptr)
    , m_diary(diary)
{
    if (m_context)
        connect(m_context, &store::Context::didSave, this, &FileDeletionTracker::contextDidSave);
}

FileDeletionTracker::~FileDeletionTracker()
{
    dispose();
}

void FileDeletionTracker::dispose()
{
    if (m_context)
        m_context->disconnect(this);
    m_context = nullptr;
    m_diary = nullptr;
}

void FileDeletionTracker::contextDidSave(const store::ChangeSet& changes)
{
    if (m_diary)
        ElementFileRemoval::removeFiles(ElementFileRemoval::pathsOfDeletedFiles(changes, m_diary));
}

qint64 FileDeletionTracker::internalIDOfEntryName(const QString& name)
{
    // Only names the diary itself writes: the number, without leading zeros, and an extension.
    static const QRegularExpression numbered(QStringLiteral("^[1-9][0-9]{0,17}(\\.[^.]*)?$"));
    if (!numbered.match(name).hasMatch())
        return 0;
    return name.section(QLatin1Char('.'), 0, 0).toLongLong();
}

int FileDeletionTracker::deleteLeakedFiles()
{
    log(QStringLiteral("deleting leaked files..."));
    if (!m_diary || m_diary->dataPath().isEmpty()) {
        error(QStringLiteral("missing diary data path"));
        return 0;
    }
    const QString folder = QDir(m_diary->dataPath()).filePath(QStringLiteral("files"));
    if (!QFileInfo(folder).isDir())
        return 0;
    QDir directory(folder);
    if (!directory.isReadable()) {
        error(QStringLiteral("unable to get the files in directory '%@'"), folder);
        return 0;
    }
    const QStringList entries = directory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    log(QStringLiteral("number of files to check: %d"), entries.size());
    int removed = 0;
    for (const QString& entry : entries) {
        const qint64 internalID = internalIDOfEntryName(entry);
        if (internalID == 0)
            continue;
        const store::Predicate predicate = store::Predicate::withFormat(QStringLiteral("internalID=%d"), internalID);
        const QList<store::ManagedObject*> owners
            = ContextAdditions::fetchObjectsIdsOnly(*m_context, File::staticEntityClass(), predicate, true);
        if (!owners.isEmpty())
            continue;
        log(QStringLiteral("delete file %@"), entry);
        const QString path = directory.filePath(entry);
        const bool gone = QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (gone)
            ++removed;
        else
            error(QStringLiteral("error deleting file at path '%@'"), path);
    }
    log(QStringLiteral("finished"));
    return removed;
}
