#include "MacJournalPackage.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

bool isSingleName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0));
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString MacJournalPackage::usualDocumentPath()
{
    return QDir::homePath() + QStringLiteral("/Library/Application Support/MacJournal/MacJournal Data.") + extension;
}

MacJournalPackage::MacJournalPackage(QString path)
    : m_path(std::move(path))
{
}

QString MacJournalPackage::pathOf(const QStringList& components) const
{
    return QDir(m_path).filePath(components.join(QLatin1Char('/')));
}

int MacJournalPackage::openFolderChain(const QStringList& components, QString* errorText) const
{
    // The document itself is what the user chose, links and all; below it, no link counts.
    Descriptor folder(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        if (errorText)
            *errorText = systemError(errno);
        return -1;
    }
    for (const QString& name : components) {
        if (!isSingleName(name)) {
            if (errorText)
                *errorText = QStringLiteral("'%1' is no name of an item").arg(name);
            return -1;
        }
        Descriptor next(::openat(folder.get(), QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            if (errorText)
                *errorText = errno == ELOOP ? QStringLiteral("'%1' is a link").arg(name) : systemError(errno);
            return -1;
        }
        folder = std::move(next);
    }
    return folder.release();
}

int MacJournalPackage::openFolder(const QStringList& components) const
{
    return openFolderChain(components, nullptr);
}

bool MacJournalPackage::isFolder(const QStringList& components) const
{
    return Descriptor(openFolderChain(components, nullptr)).get() >= 0;
}

std::unique_ptr<QFile> MacJournalPackage::openRegularFile(const QStringList& components, QString* errorText) const
{
    if (components.isEmpty() || !isSingleName(components.last())) {
        if (errorText)
            *errorText = QStringLiteral("no name of a file");
        return nullptr;
    }
    const Descriptor folder(openFolderChain(components.mid(0, components.size() - 1), errorText));
    if (folder.get() < 0)
        return nullptr;
    // Not blocking, so that a pipe cannot stall the opening; such a file is refused below anyway.
    Descriptor file(::openat(folder.get(), QFile::encodeName(components.last()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errorText)
            *errorText = errno == ELOOP ? QStringLiteral("'%1' is a link").arg(components.last()) : systemError(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        if (errorText)
            *errorText = QStringLiteral("'%1' is no regular file").arg(components.last());
        return nullptr;
    }
    auto opened = std::make_unique<QFile>(pathOf(components));
    if (!opened->open(file.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (errorText)
            *errorText = opened->errorString();
        return nullptr;
    }
    file.release();
    return opened;
}

std::optional<QByteArray> MacJournalPackage::readRegularFile(const QStringList& components, qint64 maximumSize, QString* errorText) const
{
    const std::unique_ptr<QFile> file = openRegularFile(components, errorText);
    if (!file)
        return std::nullopt;
    if (file->size() > maximumSize) {
        if (errorText)
            *errorText = QStringLiteral("larger than %1 bytes").arg(maximumSize);
        return std::nullopt;
    }
    // The file may have grown since its size was read.
    QByteArray bytes = file->read(maximumSize + 1);
    if (bytes.size() > maximumSize) {
        if (errorText)
            *errorText = QStringLiteral("larger than %1 bytes").arg(maximumSize);
        return std::nullopt;
    }
    if (file->error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file->errorString();
        return std::nullopt;
    }
    return bytes;
}
