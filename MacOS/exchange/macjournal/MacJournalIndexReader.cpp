#include "MacJournalIndexReader.h"

MacJournalIndexReader::MacJournalIndexReader(qint64 maximumIndexSize)
    : m_inflater(maximumIndexSize, [this](QByteArrayView xml) { return m_parser.add(xml); })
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
    return takeInflaterStatus(m_inflater.add(packed));
}

std::optional<MacJournalList> MacJournalIndexReader::finish()
{
    if (m_failure != Failure::None || !takeInflaterStatus(m_inflater.finish()))
        return std::nullopt;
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
