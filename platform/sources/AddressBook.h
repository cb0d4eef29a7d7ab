#pragma once

#include "VCard.h"

#include "platform/system/DirectoryWatch.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace sources {

// The address book: the cards of the ".vcf" files in one folder and below it, in the order of
// their paths and, within a file, of the file. The user's own card is the one whose UID the
// settings name. When the folder changes on disk the book reads it again and posts
// databaseChangedExternallyNotification (object: the book) on the default notification
// center. Lives on the main thread.
class AddressBook : public QObject, private sys::DirectoryWatchDelegate {
    Q_OBJECT
public:
    static inline const QString databaseChangedExternallyNotification = QStringLiteral("ABDatabaseChangedExternallyNotification");
    static constexpr std::chrono::milliseconds defaultLatency{1000};
    // How often a folder that does not exist yet is looked for.
    static constexpr std::chrono::milliseconds missingFolderInterval{10000};

    // The folder from the settings; empty own-card UID means the settings' one, read afresh.
    static AddressBook* sharedAddressBook();

    explicit AddressBook(QString folder, QObject* parent = nullptr);
    ~AddressBook() override;

    const QString& folder() const { return m_folder; }
    void setLatency(std::chrono::milliseconds latency);
    // Names the own card here rather than in the settings.
    void setOwnCardUID(const QString& uid);

    QList<VCard> people() const;
    // Nothing when no own card is named or no card has that UID.
    std::optional<VCard> me() const;
    // The first card that lists the e-mail address, in any letter case.
    std::optional<VCard> cardWithEmailAddress(const QString& address) const;

    // Reads the folder again; the next question sees what it holds now.
    void reload();

private:
    void ensureLoaded() const;
    void startWatching();
    void directoryWatch(sys::DirectoryWatch& watch, const QString& path) override;

    QString m_folder;
    std::optional<QString> m_ownCardUID;
    mutable std::optional<QList<VCard>> m_cards;
    // Lower-case address to the index of its first card.
    mutable QHash<QString, qsizetype> m_cardOfAddress;
    std::chrono::milliseconds m_latency = defaultLatency;
    std::unique_ptr<sys::DirectoryWatch> m_watch;
    QTimer m_lookForFolder;
};

} // namespace sources
