#include "MacJournalIndexReader.h"

MacJournalIndexReader::MacJournalIndexReader(qint64 maximumIndexSize)
    // The parser's own failure waits for the end, so that a damaged index is unreadable however
    // it arrives.
    : m_inflater(maximumIndexSize,
                 [this](QByteArrayView xml) {
                     m_parser.add(xml);
                     return true;
                 })
    , m_maximumIndexSize(maximumIndexSize)
{
}

void MacJournalIndexReader::takeParserFailure()
{
    switch (m_parser.failure()) {
    case MacJournalIndexParser::Failure::None:
        return;
    case MacJournalIndexParser::Failure::NotWellFormed:
        m_failure = Failure::NotWellFormed;
        break;
    case MacJournalIndexParser::Failure::NoBookcase:
        m_failure = Failure::NoBookcase;
        break;
    }
    m_errorText = m_parser.errorText();
}

bool MacJournalIndexReader::takeInflaterStatus(foundation::GzipInflater::Status status)
{
    using Status = foundation::GzipInflater::Status;
    switch (status) {
    case Status::Unpacking:
    case Status::Finished:
        return true;
    case Status::Stopped:
        takeParserFailure();
        return false;
    case Status::Broken:
    case Status::TooLarge:
        m_failure = Failure::Unreadable;
        m_errorText = m_inflater.errorText();
        return false;
    }
    return false;
}

bool MacJournalIndexReader::add(QByteArrayView packed)
{
    if (m_failure != Failure::None)
        return false;
    // Packing never makes data much larger: more packed bytes than the limit cannot unpack
    // within it.
    m_packedSize += packed.size();
    if (m_packedSize > m_maximumIndexSize + packedSlack) {
        m_failure = Failure::Unreadable;
        m_errorText = QStringLiteral("the index is larger than %1 bytes").arg(m_maximumIndexSize);
        return false;
    }
    return takeInflaterStatus(m_inflater.add(packed)) && m_inflater.wantsInput();
}

std::optional<MacJournalList> MacJournalIndexReader::finish()
{
    if (m_failure != Failure::None || !takeInflaterStatus(m_inflater.finish()))
        return std::nullopt;
    if (m_parser.failure() != MacJournalIndexParser::Failure::None) {
        takeParserFailure();
        return std::nullopt;
    }
    if (m_inflater.outputSize() == 0) {
        m_failure = Failure::Unreadable;
        m_errorText = QStringLiteral("the index is empty");
        return std::nullopt;
    }
    std::optional<MacJournalList> journals = m_parser.finish();
    if (!journals)
        takeParserFailure();
    return journals;
}

std::optional<MacJournalList> MacJournalIndexReader::read(QByteArrayView packed, Failure* failure, QString* errorText, qint64 maximumIndexSize)
{
    MacJournalIndexReader reader(maximumIndexSize);
    reader.add(packed);
    std::optional<MacJournalList> journals = reader.finish();
    if (failure)
        *failure = reader.failure();
    if (errorText)
        *errorText = reader.errorText();
    return journals;
}
