#pragma once

#include <QString>
#include <QStringList>

namespace foundation {
class UserDefaults;
}

namespace sources {

// Where the collectors' sources lie on this machine: folders and the user's own address card.
// One settings file that both programs read; every value has a default that fits the common
// Linux programs, and "~" at the start of a folder stands for the home folder.
namespace SourceSettings {

// Folders searched for mail messages: Apple Mail's ".emlx" files and Maildir folders
// (Evolution's local mail, KMail, mbsync, offlineimap, getmail and the like).
inline const QString mailFoldersKey = QStringLiteral("MailFolders");
// Folders searched for ".ics" calendar files.
inline const QString calendarFoldersKey = QStringLiteral("CalendarFolders");
// Folders searched for browser history files of the form ".webhistory".
inline const QString webHistoryFoldersKey = QStringLiteral("WebHistoryFolders");
// The folder of ".vcf" files that makes up the address book (a vdir, as khard and
// vdirsyncer keep it), and the UID of the card that is the user's own.
inline const QString addressBookFolderKey = QStringLiteral("AddressBookFolder");
inline const QString ownCardKey = QStringLiteral("AddressBookOwnCardUID");

// The settings themselves, made on first use with the defaults registered.
foundation::UserDefaults& defaults();

// The folders under the key, "~" expanded, empty entries left out, read afresh.
QStringList folders(const QString& key);
QString addressBookFolder();
// Empty when none is set.
QString ownCardUID();

// A path with a leading "~" made absolute.
QString expandedPath(const QString& path);

} // namespace SourceSettings

} // namespace sources
