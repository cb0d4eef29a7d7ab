// Feeds arbitrary bytes to the reader of a web page's feed links and of the reply's
// "Content-Type" header.
#include "platform/foundation/WebAddress.h"
#include "platform/sources/FeedDiscovery.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line stands for the header, the rest for the page.
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QByteArray header = lineEnd < 0 ? QByteArray() : bytes.left(lineEnd);
    const QByteArray page = lineEnd < 0 ? bytes : bytes.mid(lineEnd + 1);
    const std::optional<sources::ContentType> type = sources::FeedDiscovery::parseContentType(header);
    QString error;
    const std::optional<QList<sources::AnnouncedFeed>> feeds =
        sources::FeedDiscovery::announcedFeeds(page, type ? type->charset : QString(), QUrl(QStringLiteral("http://example.org/a/b.html")), &error);
    if (!feeds && error.isEmpty())
        __builtin_trap(); // every refusal says why
    if (feeds) {
        if (feeds->size() > sources::FeedDiscovery::maximumFeeds)
            __builtin_trap();
        for (const sources::AnnouncedFeed& feed : *feeds) {
            if (!foundation::isWebAddress(feed.address) || feed.title.isEmpty())
                __builtin_trap(); // only web addresses, always named
        }
    }
    return 0;
}
