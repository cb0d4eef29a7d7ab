#include "MacJournalContentListing.h"

#include "MacJournalPackage.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct MacJournalContentListing::Folder {
    DIR* stream = nullptr;
    ~Folder()
    {
        if (stream)
            closedir(stream);
    }
};

MacJournalContentListing::MacJournalContentListing(const MacJournalPackage& package)
{
    const int descriptor = package.openFolder({MacJournalPackage::contentFolderName});
    if (descriptor < 0)
        return;
    DIR* stream = fdopendir(descriptor);
    if (!stream) {
        ::close(descriptor);
        return;
    }
    m_folder = std::make_unique<Folder>();
    m_folder->stream = stream;
}

MacJournalContentListing::~MacJournalContentListing() = default;

QString MacJournalContentListing::contentIDOfItem(const QString& itemName)
{
    const qsizetype dot = itemName.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? itemName : itemName.left(dot);
}

bool MacJournalContentListing::listMore(int count)
{
    if (!m_folder)
        return false;
    for (int listed = 0; listed < count; ++listed) {
        const dirent* entry = readdir(m_folder->stream);
        if (!entry) {
            m_folder.reset();
            return false;
        }
        if (entry->d_name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (fstatat(dirfd(m_folder->stream), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type != DT_REG && type != DT_DIR)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        m_itemNames.insert(contentIDOfItem(name), name);
    }
    return true;
}
