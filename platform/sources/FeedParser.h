#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace sources {

// One entry of a news feed as the feed states it.
struct FeedEntryData {
    // The feed's identifier of the entry (guid, id), else its link, else a digest of title and date.
    QString identifier;
    QString title;
    // The page of the article; only http and https addresses are kept.
    QUrl alternateURL;
    // When the entry was published or last updated, as a moment (UTC); invalid when unknown.
    QDateTime date;

    bool operator==(const FeedEntryData&) const = default;
};

struct FeedData {
    QString title;
    QList<FeedEntryData> entries;
};

// Reads RSS 0.9x, 1.0 and 2.0 and Atom documents. Nothing is loaded from the network, no DTD is
// read, and documents that declare entities are refused.
namespace FeedParser {

// Larger documents are refused before they are read.
inline constexpr qsizetype maximumDocumentSize = 8 * 1024 * 1024;

// Nothing, with the reason, for a document that is no feed or cannot be read.
std::optional<FeedData> parse(const QByteArray& document, QString* error = nullptr);

// Dates as feeds write them: RFC 822 (RSS) and ISO 8601 (Atom, Dublin Core).
QDateTime parseDate(const QString& text);

} // namespace FeedParser

} // namespace sources
