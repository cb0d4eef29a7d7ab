#pragma once

#include "MacJournalContentListing.h"
#include "MacJournalIndexReader.h"
#include "MacJournalPackage.h"
#include "MacJournalTurns.h"

#include "Core/logging/LoggingAdditions.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QFile;

// Reads a MacJournal document in turns of the event loop: the packed index a piece per step,
// then the names in its "Content" folder. The progress runs from 0.1 (reading begun) over 0.8
// (index read) and 0.9 (content listed) to 1.
class MacJournalDocumentReading : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    // How much of the packed index one step reads.
    static constexpr qint64 pieceSize = 64 * 1024;
    // How many names of the content folder one step lists.
    static constexpr int namesPerStep = 256;

    MacJournalDocumentReading(MacJournalPackage package, qint64 maximumIndexSize, QObject* parent = nullptr);
    ~MacJournalDocumentReading() override;

    // The reading begins at the next turn of the event loop; every signal comes from a turn.
    void start();
    void stop();
    void setTurnLength(std::chrono::milliseconds length) { m_turns.setTurnLength(length); }

    bool isFinished() const { return m_finished; }
    // After the end: the journals of the bookcase (possibly none), or none when the document
    // was refused, with the reason.
    const std::shared_ptr<const MacJournalList>& journals() const { return m_journals; }
    MacJournalIndexReader::Failure failure() const { return m_failure; }
    QString errorText() const { return m_errorText; }
    // Content identifier to item name in the content folder.
    const QHash<QString, QString>& contentItems() const { return m_contentItems; }
    const MacJournalPackage& package() const { return m_package; }

Q_SIGNALS:
    void progressed(double fraction);
    void finished();

private:
    bool runTurn(const QDeadlineTimer& deadline);
    bool openIndex();
    bool readPiece();
    void failToRead(const QString& why);
    void endIndex();
    void finish();

    MacJournalPackage m_package;
    MacJournalIndexReader m_reader;
    MacJournalTurns m_turns;
    std::unique_ptr<QFile> m_index;
    qint64 m_indexSize = 0;
    qint64 m_indexRead = 0;
    std::unique_ptr<MacJournalContentListing> m_listing;
    std::shared_ptr<const MacJournalList> m_journals;
    QHash<QString, QString> m_contentItems;
    MacJournalIndexReader::Failure m_failure = MacJournalIndexReader::Failure::None;
    QString m_errorText;
    bool m_started = false;
    bool m_finished = false;
};
