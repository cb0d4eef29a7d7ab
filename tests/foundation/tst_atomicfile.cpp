#include "support/TestEnvironment.h"

#include "platform/foundation/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using foundation::AtomicFile;

namespace {

// While it lives, files of this process cannot grow beyond the size: writes past it fail as
// they do on a full disk, with the system's own reason.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class AtomicFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacesTheFileAndKeepsItsPermissions()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.plist"));
        QVERIFY(AtomicFile::replace(path, "first"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(AtomicFile::replace(path, "second"));
        QCOMPARE(contents(path), QByteArray("second"));
        QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.plist")});
    }

    // Where QSaveFile names no reason ("Unknown error") and may keep the part that fitted.
    void aWriteThatDoesNotFitFailsWithTheSystemsReasonAndKeepsTheOldFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture.jpg"));
        QVERIFY(AtomicFile::replace(path, "the old picture"));
        QString why;
        {
            const FileSizeLimit limit(4096);
            QVERIFY(!AtomicFile::replace(path, QByteArray(100000, 'x'), &why));
        }
        QCOMPARE(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(contents(path), QByteArray("the old picture"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("picture.jpg")});
    }

    void aFolderThatIsMissingIsNamedAsSuch()
    {
        QTemporaryDir folder;
        QString why;
        QVERIFY(!AtomicFile::replace(folder.filePath(QStringLiteral("gone/file")), "bytes", &why));
        QCOMPARE(why, QStringLiteral("No such file or directory"));
    }
};

LORVENDALE_TEST_CORE_MAIN(AtomicFileTest)
#include "tst_atomicfile.moc"
