#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The frame of an archive: a folder "<name>.lorvendale-archive" with one folder per day, named
// by the day's date, that holds the day's "info.xml" and the day's files side by side. The
// document's root "Day" holds one "Element" node per element, with the kind's identifier in
// "id"; what an Element node holds is its kind's own (see ElementExporter, ElementImporter).
namespace ArchivePackage {

inline const QString extension = QStringLiteral("lorvendale-archive");
inline const QString infoFileName = QStringLiteral("info.xml");
inline const QString dayNodeName = QStringLiteral("Day");
inline const QString elementNodeName = QStringLiteral("Element");
inline const QString idAttribute = QStringLiteral("id");
// The attributes by which content nodes name the day's files.
inline const QString fileIDAttribute = QStringLiteral("fileID");
inline const QString thumbnailFileIDAttribute = QStringLiteral("thumbnailFileID");

// What is read of an archive at the most: archives come from anywhere, and a day is merged in
// one turn of the event loop. A day holds one Element node per kind, and far fewer items than
// files.
inline constexpr qsizetype maximumDayFolderCount = 100000;
inline constexpr qsizetype maximumEntriesPerDay = 10000;
inline constexpr qsizetype maximumElementNodesPerDay = 64;
inline constexpr qsizetype maximumItemNodesPerElement = maximumEntriesPerDay;
inline constexpr qint64 maximumInfoFileSize = qint64(4) << 20;
inline constexpr qint64 maximumAttachedFileSize = qint64(4) << 30;

// "yyyy.MM.dd" of a day's diary date, which keeps its wall-clock date as UTC: the day of
// 5 April 2011 is "2011.04.05" whatever the machine's time zone.
QString dayFolderName(const QDateTime& day);
// The day a folder name stands for, at 00:00 UTC; nothing for a name that is no existing date.
std::optional<QDateTime> dayOfFolderName(const QString& name);

// A new text that names one attached file: letters, digits and hyphens only.
QString newGlobalID();
// The name of an attached file without its last extension.
QString globalIDOfFileName(const QString& fileName);
// The last extension of a name, when it is one an archive may carry (letters and digits, at
// most 16); otherwise none, so that no name read from outside reaches a path as it came.
QString safeExtensionOfFileName(const QString& fileName);
QString safeExtension(const QString& extension);

} // namespace ArchivePackage
