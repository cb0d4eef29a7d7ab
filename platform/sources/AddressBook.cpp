#include "AddressBook.h"

#include "SourceSettings.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PlatformLog.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace sources {

AddressBook* AddressBook::sharedAddressBook()
{
    static AddressBook* const book = new AddressBook(SourceSettings::addressBookFolder(), QCoreApplication::instance());
    return book;
}

AddressBook::AddressBook(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
    m_lookForFolder.setInterval(missingFolderInterval);
    connect(&m_lookForFolder, &QTimer::timeout, this, [this] {
        if (!QFileInfo(m_folder).isDir())
            return;
        m_lookForFolder.stop();
        startWatching();
        directoryWatch(*m_watch, m_folder);
    });
    startWatching();
}

AddressBook::~AddressBook() = default;

void AddressBook::setLatency(std::chrono::milliseconds latency)
{
    m_latency = latency;
    if (m_watch)
        m_watch->setLatency(latency);
}

void AddressBook::setOwnCardUID(const QString& uid)
{
    m_ownCardUID = uid;
}

void AddressBook::startWatching()
{
    if (m_folder.isEmpty())
        return;
    m_watch = std::make_unique<sys::DirectoryWatch>(m_folder, static_cast<sys::DirectoryWatchDelegate*>(this));
    m_watch->setLatency(m_latency);
    if (QFileInfo(m_folder).isDir() && m_watch->start())
        return;
    m_lookForFolder.start();
}

void AddressBook::directoryWatch(sys::DirectoryWatch&, const QString&)
{
    reload();
    foundation::NotificationCenter::defaultCenter().post(databaseChangedExternallyNotification, this);
}

void AddressBook::reload()
{
    m_cards.reset();
}

void AddressBook::ensureLoaded() const
{
    if (m_cards)
        return;
    QStringList files;
    if (!m_folder.isEmpty()) {
        QDirIterator found(m_folder, {QStringLiteral("*.vcf"), QStringLiteral("*.VCF")}, QDir::Files | QDir::NoSymLinks,
            QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
    }
    std::sort(files.begin(), files.end());
    QList<VCard> cards;
    for (const QString& file : files) {
        QString problem;
        cards << VCardReader::readFile(file, &problem);
        if (!problem.isEmpty())
            qCWarning(foundation::lcPlatform, "address book: %s", qPrintable(problem));
    }
    m_cardOfAddress.clear();
    for (qsizetype index = 0; index < cards.size(); ++index) {
        for (const QString& email : std::as_const(cards.at(index).emails)) {
            const QString key = email.trimmed().toLower();
            if (!m_cardOfAddress.contains(key))
                m_cardOfAddress.insert(key, index);
        }
    }
    m_cards = std::move(cards);
}

QList<VCard> AddressBook::people() const
{
    ensureLoaded();
    return *m_cards;
}

std::optional<VCard> AddressBook::me() const
{
    const QString uid = m_ownCardUID ? *m_ownCardUID : SourceSettings::ownCardUID();
    if (uid.isEmpty())
        return std::nullopt;
    ensureLoaded();
    const auto card = std::find_if(m_cards->cbegin(), m_cards->cend(), [&](const VCard& each) { return each.uid == uid; });
    if (card == m_cards->cend())
        return std::nullopt;
    return *card;
}

std::optional<VCard> AddressBook::cardWithEmailAddress(const QString& address) const
{
    ensureLoaded();
    const auto found = m_cardOfAddress.constFind(address.trimmed().toLower());
    if (found == m_cardOfAddress.cend())
        return std::nullopt;
    return m_cards->at(*found);
}

} // namespace sources
