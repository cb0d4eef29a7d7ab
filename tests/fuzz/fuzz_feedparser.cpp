// Feeds arbitrary bytes to the reader of news feeds (RSS 0.9x, 1.0, 2.0 and Atom) and of their
// dates.
#include "platform/sources/FeedParser.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    if (const std::optional<sources::FeedData> feed = sources::FeedParser::parse(bytes, &error)) {
        for (const sources::FeedEntryData& entry : feed->entries) {
            if (entry.identifier.isEmpty())
                __builtin_trap(); // every entry is named
        }
    } else if (error.isEmpty()) {
        __builtin_trap(); // every refusal says why
    }
    sources::FeedParser::parseDate(QString::fromUtf8(bytes.left(64)));
    return 0;
}
