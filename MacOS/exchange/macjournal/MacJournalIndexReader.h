#pragma once

#include "MacJournalIndexParser.h"

#include "platform/foundation/GzipInflater.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Reads the packed index of a MacJournal document ("index.mjml.gz") piece by piece: unpacks
// each piece and parses what it gave, so that memory grows with the journals found, not with
// the index. An index that is no gzip data, is damaged or cut short, unpacks to nothing or to
// more than the limit is unreadable, also where the XML it gave so far is broken as well: the
// answer never depends on how the index was cut into pieces.
class MacJournalIndexReader {
public:
    enum class Failure { None, Unreadable, NotWellFormed, NoBookcase };

    // The index holds names, dates and identifiers: even a journal of many thousand entries
    // stays far below this.
    static constexpr qint64 defaultMaximumIndexSize = qint64(256) * 1024 * 1024;
    // What gzip adds to data that do not pack at all, with room to spare.
    static constexpr qint64 packedSlack = 1024 * 1024;

    explicit MacJournalIndexReader(qint64 maximumIndexSize = defaultMaximumIndexSize);
    MacJournalIndexReader(const MacJournalIndexReader&) = delete;
    MacJournalIndexReader& operator=(const MacJournalIndexReader&) = delete;

    // The next piece of the packed index; false once more pieces can change nothing.
    bool add(QByteArrayView packed);
    // After the last piece: the journals of the index, or nothing and why.
    std::optional<MacJournalList> finish();

    Failure failure() const { return m_failure; }
    const QString& errorText() const { return m_errorText; }
    qint64 unpackedSize() const { return m_inflater.outputSize(); }

    // The whole index at once.
    static std::optional<MacJournalList> read(QByteArrayView packed, Failure* failure = nullptr, QString* errorText = nullptr,
                                              qint64 maximumIndexSize = defaultMaximumIndexSize);

private:
    bool takeInflaterStatus(foundation::GzipInflater::Status status);
    void takeParserFailure();

    MacJournalIndexParser m_parser;
    foundation::GzipInflater m_inflater;
    qint64 m_maximumIndexSize;
    qint64 m_packedSize = 0;
    Failure m_failure = Failure::None;
    QString m_errorText;
};
