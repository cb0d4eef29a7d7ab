// Feeds arbitrary bytes to the reader of MacJournal indexes: as packed data (the first byte
// even) or as unpacked XML (odd), in pieces whose size the second byte gives. Besides crashes
// and sanitizer findings it checks what the reader promises: a document read in pieces reads
// as it does at once, a refusal says why, the limit holds, and the journals come numbered in
// document order.

#include "FuzzPromise.h"

#include "MacOS/exchange/macjournal/MacJournalIndexParser.h"
#include "MacOS/exchange/macjournal/MacJournalIndexReader.h"

#include <QString>

#include <cstdint>

namespace {

constexpr qint64 limit = 1 << 20;

struct Reading {
    std::optional<MacJournalList> journals;
    int failure = 0;
    QString errorText;
};

QString dump(const MacJournalList& journals)
{
    QString text;
    auto optional = [](const std::optional<QString>& value) { return value ? QLatin1Char('"') + *value + QLatin1Char('"') : QStringLiteral("-"); };
    for (const MacJournal& journal : journals) {
        text += QStringLiteral("(%1 %2 %3 %4 %5 ").arg(journal.identifier).arg(optional(journal.name), optional(journal.created), optional(journal.modified),
                                                       journal.encrypted ? QStringLiteral("e") : QStringLiteral("-"));
        for (const MacJournalEntry& entry : journal.entries)
            text += QStringLiteral("[%1 %2 %3 %4 %5]").arg(entry.line).arg(optional(entry.date), optional(entry.created), optional(entry.contentID),
                                                           optional(entry.topic));
        text += dump(journal.subJournals) + QLatin1Char(')');
    }
    return text;
}

// Every journal's number is one more than the one before it in document order.
void requireDocumentOrder(const MacJournalList& journals, int& next)
{
    for (const MacJournal& journal : journals) {
        fuzz::require(journal.identifier == next++, "journals are numbered in document order");
        for (const MacJournalEntry& entry : journal.entries) {
            for (const std::optional<QString>* text : {&entry.date, &entry.created, &entry.topic})
                fuzz::require(!*text || (*text)->size() <= MacJournalIndexParser::maximumTextLength, "texts are cut at the limit");
        }
        requireDocumentOrder(journal.subJournals, next);
    }
}

// The parser of unpacked XML and the reader of packed data are fed and asked alike.
template <class Reader>
Reading readWith(Reader& reader, QByteArrayView input, qsizetype pieceSize)
{
    for (qsizetype offset = 0; offset < input.size(); offset += pieceSize)
        reader.add(input.sliced(offset, std::min(pieceSize, input.size() - offset)));
    Reading reading;
    reading.journals = reader.finish();
    reading.failure = int(reader.failure());
    reading.errorText = reader.errorText();
    return reading;
}

Reading read(bool packed, QByteArrayView input, qsizetype pieceSize)
{
    if (!packed) {
        MacJournalIndexParser parser;
        return readWith(parser, input, pieceSize);
    }
    MacJournalIndexReader reader(limit);
    Reading reading = readWith(reader, input, pieceSize);
    fuzz::require(reader.unpackedSize() <= limit, "no more is unpacked than the limit");
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool packed = (data[0] & 1) == 0;
    const qsizetype pieceSize = qsizetype(data[1]) + 1;
    const QByteArrayView input(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2);
    const Reading whole = read(packed, input, std::max<qsizetype>(input.size(), 1));
    const Reading pieces = read(packed, input, pieceSize);
    fuzz::require(whole.journals.has_value() == pieces.journals.has_value(), "pieces are refused when the whole is");
    fuzz::require(whole.failure == pieces.failure, "pieces fail as the whole does");
    if (!whole.journals) {
        fuzz::require(whole.failure != 0 && !whole.errorText.isEmpty(), "a refused index says why");
        return 0;
    }
    fuzz::require(whole.failure == 0, "a read index has no failure");
    fuzz::require(dump(*whole.journals) == dump(*pieces.journals), "pieces read as the whole does");
    int next = 0;
    requireDocumentOrder(*whole.journals, next);
    return 0;
}
