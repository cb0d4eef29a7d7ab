#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace sources {

// A feed that a web page announces in its head.
struct AnnouncedFeed {
    QString title;
    // Absolute, http or https only.
    QUrl address;

    bool operator==(const AnnouncedFeed&) const = default;
};

// What a "Content-Type" header says: the media type (lower case) and the charset, if named.
struct ContentType {
    QString mediaType;
    QString charset;
};

// Finds the feeds a web page links in its head, and reads the header that says what a reply
// is. Pages are read leniently, as browsers do; nothing is loaded from the network.
namespace FeedDiscovery {

// Larger pages are refused before they are read.
inline constexpr qsizetype maximumPageSize = 4 * 1024 * 1024;
// More links than this in one head are no announcement anyone reads.
inline constexpr int maximumFeeds = 100;

// The media type before the first ";" and the charset after "charset=" (any case) up to the
// next ";", double quotes trimmed. Nothing for an empty header.
std::optional<ContentType> parseContentType(const QByteArray& header);

// The Atom feeds, then the RSS feeds, of the page's head, their addresses resolved against the
// page's address. A link without address, or whose address is not http or https, is skipped;
// a link without title is named after its address. Nothing, with the reason, for a page that
// cannot be read; an empty list for a page that links no feed.
std::optional<QList<AnnouncedFeed>> announcedFeeds(const QByteArray& page, const QString& charset, const QUrl& pageAddress,
                                                   QString* error = nullptr);

} // namespace FeedDiscovery

} // namespace sources
