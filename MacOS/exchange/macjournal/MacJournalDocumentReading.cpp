#include "MacJournalDocumentReading.h"

#include <QFile>

MacJournalDocumentReading::MacJournalDocumentReading(MacJournalPackage package, qint64 maximumIndexSize, QObject* parent)
    : QObject(parent)
    , m_package(std::move(package))
    , m_reader(maximumIndexSize)
{
}

MacJournalDocumentReading::~MacJournalDocumentReading() = default;

void MacJournalDocumentReading::start()
{
    m_turns.start([this](const QDeadlineTimer& deadline) { return runTurn(deadline); });
}

bool MacJournalDocumentReading::openIndex()
{
    m_started = true;
    QString why;
    m_index = m_package.openRegularFile({MacJournalPackage::indexFileName}, &why);
    if (!m_index) {
        failToRead(why);
        return false;
    }
    m_indexSize = m_index->size();
    Q_EMIT progressed(0.1);
    return true;
}

void MacJournalDocumentReading::failToRead(const QString& why)
{
    m_failure = MacJournalIndexReader::Failure::Unreadable;
    m_errorText = why;
    error(QStringLiteral("unable to read macjournal index: %@"), why);
    finish();
}

void MacJournalDocumentReading::stop()
{
    m_turns.stop();
}

bool MacJournalDocumentReading::runTurn(const QDeadlineTimer& deadline)
{
    if (!m_started && !openIndex())
        return false;
    if (m_index) {
        while (readPiece() && !deadline.hasExpired()) {
        }
        if (m_finished)
            return false;
        if (m_index) {
            const double read = m_indexSize > 0 ? double(std::min(m_indexRead, m_indexSize)) / double(m_indexSize) : 1.0;
            Q_EMIT progressed(0.1 + 0.7 * read);
        }
        return true;
    }
    if (m_listing) {
        while (m_listing->listMore(namesPerStep) && !deadline.hasExpired()) {
        }
        if (!m_listing->isComplete())
            return true;
        m_contentItems = m_listing->takeItemNames();
        m_listing.reset();
        Q_EMIT progressed(0.9);
    }
    Q_EMIT progressed(1.0);
    finish();
    return false;
}

bool MacJournalDocumentReading::readPiece()
{
    const QByteArray piece = m_index->read(pieceSize);
    m_indexRead += piece.size();
    if (m_index->error() != QFileDevice::NoError) {
        failToRead(m_index->errorString());
        return false;
    }
    if (piece.isEmpty()) {
        endIndex();
        return false;
    }
    if (!m_reader.add(piece)) {
        endIndex();
        return false;
    }
    return true;
}

void MacJournalDocumentReading::endIndex()
{
    m_index.reset();
    std::optional<MacJournalList> journals = m_reader.finish();
    if (!journals) {
        m_failure = m_reader.failure();
        m_errorText = m_reader.errorText();
        switch (m_reader.failure()) {
        case MacJournalIndexReader::Failure::NotWellFormed:
            error(QStringLiteral("unable to parse macjournal index: %@"), m_errorText);
            break;
        case MacJournalIndexReader::Failure::NoBookcase:
            error(QStringLiteral("unable to fetch journals: %@"), m_errorText);
            break;
        case MacJournalIndexReader::Failure::Unreadable:
        case MacJournalIndexReader::Failure::None:
            error(QStringLiteral("unable to read macjournal index: %@"), m_errorText);
            break;
        }
        finish();
        return;
    }
    m_journals = std::make_shared<const MacJournalList>(std::move(*journals));
    Q_EMIT progressed(0.8);
    m_listing = std::make_unique<MacJournalContentListing>(m_package);
}

void MacJournalDocumentReading::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_index.reset();
    m_listing.reset();
    m_turns.stop();
    Q_EMIT finished();
}
