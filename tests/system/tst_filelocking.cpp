#include "support/TestEnvironment.h"

#include "platform/system/ExclusiveFileLock.h"
#include "platform/system/FileReference.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

// The store's lock, and references that follow a folder when it moves.
class FileLockingTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString lockPath() const { return m_folder.filePath(QStringLiteral("Store.lock")); }

    // Another process that takes the lock and holds it until it is ended.
    static bool startHolder(QProcess& holder, const QString& path)
    {
        holder.start(QStringLiteral("/usr/bin/flock"), {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"), path, QStringLiteral("/bin/sleep"), QStringLiteral("60")});
        if (!holder.waitForStarted())
            return false;
        // The lock is taken before sleep starts; wait until another taker is refused.
        return QTest::qWaitFor([&path] {
            sys::ExclusiveFileLock probe(path);
            return !probe.tryLock();
        }, 30000);
    }

private Q_SLOTS:
    void cleanup()
    {
        QFile::remove(lockPath());
    }

    void oneHolderAtATimeInAProcess()
    {
        sys::ExclusiveFileLock first(lockPath());
        QVERIFY(first.tryLock());
        QVERIFY(first.isLocked());
        QVERIFY(first.tryLock());
        QCOMPARE(sys::ExclusiveFileLock::holderProcessId(lockPath()), std::optional<qint64>(::getpid()));

        sys::ExclusiveFileLock second(lockPath());
        QString why;
        QVERIFY(!second.tryLock(&why));
        QVERIFY(!second.isLocked());
        QVERIFY2(why.contains(QString::number(::getpid())), qPrintable(why));

        first.unlock();
        QVERIFY(!sys::ExclusiveFileLock::holderProcessId(lockPath()));
        QVERIFY(second.tryLock());
    }

    void anotherProcessHoldsTheLockUntilItIsKilled()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, lockPath()));
        sys::ExclusiveFileLock lock(lockPath());
        QString why;
        QVERIFY(!lock.tryLock(&why));
        QVERIFY(why.contains(QStringLiteral("held by")));

        // A holder that dies without letting go releases the lock all the same.
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        QTRY_VERIFY(lock.tryLock());
    }

    void aLockFileThatCannotBeMadeIsAnError()
    {
        sys::ExclusiveFileLock lock(m_folder.filePath(QStringLiteral("missing/Store.lock")));
        QString why;
        QVERIFY(!lock.tryLock(&why));
        QVERIFY(why.startsWith(QStringLiteral("unable to open the lock file")));
    }

    void aLinkIsNotFollowed()
    {
        const QString target = m_folder.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QFile::link(target, lockPath()));
        sys::ExclusiveFileLock lock(lockPath());
        QVERIFY(!lock.tryLock());
        QVERIFY(!QFile::exists(target));
    }

    void aReferenceFollowsMovesAndLosesRemovedFolders()
    {
        const QString folder = m_folder.filePath(QStringLiteral("Database.noindex"));
        QVERIFY(QDir().mkpath(folder));
        std::optional<sys::FileReference> reference = sys::FileReference::make(folder);
        QVERIFY(reference && reference->isValid());
        QCOMPARE(reference->resolvedPath(), std::optional<QString>(folder));

        const QString moved = m_folder.filePath(QStringLiteral("Trash/files/Database.noindex"));
        QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("Trash/files"))));
        QVERIFY(QDir().rename(folder, moved));
        QCOMPARE(reference->resolvedPath(), std::optional<QString>(moved));

        QVERIFY(QDir(moved).removeRecursively());
        QVERIFY(!reference->resolvedPath());

        QVERIFY(!sys::FileReference::make(m_folder.filePath(QStringLiteral("none"))));
        sys::FileReference moveTarget = std::move(*reference);
        QVERIFY(!reference->isValid());
        QVERIFY(moveTarget.isValid());
    }
};

LORVENDALE_TEST_CORE_MAIN(FileLockingTest)
#include "tst_filelocking.moc"
