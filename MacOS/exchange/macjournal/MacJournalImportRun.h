#pragma once

#include "MacJournalIndex.h"
#include "MacJournalPackage.h"
#include "MacJournalTurns.h"

#include "Core/logging/LoggingAdditions.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class Diary;
class QTextDocument;

namespace store {
class Context;
}

// Imports the entries of the chosen journals into the diary's text entries, in turns of the
// event loop. A first pass puts the entries on their days, journal after journal in the order
// given; a second pass builds each day's text from its entries and writes it into the day's
// text entry by the conflict mode. Each turn of the second pass ends with a save, so that
// nothing the import wrote waits unsaved between turns: a failed save or a failure within a
// turn drops what that turn wrote, ends the import and leaves what earlier turns saved. The
// progress runs from 0 to 0.5 over the first pass and on to 1 over the second.
class MacJournalImportRun : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    struct Choice {
        // Kept alive for the chosen journals, which point into it.
        std::shared_ptr<const MacJournalList> index;
        QList<const MacJournal*> journals;
        int conflictMode = 2;
    };

    MacJournalImportRun(Diary* diary, Choice choice, MacJournalPackage package, QHash<QString, QString> contentItems, QFont titleFont,
                        QObject* parent = nullptr);
    ~MacJournalImportRun() override;

    // The import begins at the next turn of the event loop; every signal comes from a turn.
    void start();
    void stop();
    void setTurnLength(std::chrono::milliseconds length) { m_turns.setTurnLength(length); }

    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_succeeded; }
    // The entries written into the diary (and saved).
    int importedEntryCount() const { return m_importedEntryCount; }

Q_SIGNALS:
    void progressed(double fraction);
    void finished();

private:
    struct DayEntry {
        std::optional<QString> contentID;
        std::optional<QString> topic;
    };

    bool runTurn(const QDeadlineTimer& deadline);
    void placeEntry(const MacJournalEntry& entry);
    // Builds and writes one day; the number of its entries that were written.
    int importDay(const QDateTime& day, const QList<DayEntry>& entries);
    std::unique_ptr<QTextDocument> contentOf(const QString& contentID) const;
    void finish(bool succeeded);

    Diary* m_diary;
    // The diary's context; the run stops short when it goes.
    QPointer<store::Context> m_context;
    Choice m_choice;
    MacJournalPackage m_package;
    QHash<QString, QString> m_contentItems;
    QFont m_titleFont;
    MacJournalTurns m_turns;

    // First pass: the entry to place next and how many there are.
    int m_journalIndex = 0;
    qsizetype m_entryIndex = 0;
    qsizetype m_placedEntries = 0;
    qsizetype m_entryCount = 0;
    QMap<QDateTime, QList<DayEntry>> m_days;
    // Second pass: the day to import next.
    QMap<QDateTime, QList<DayEntry>>::const_iterator m_nextDay;
    qsizetype m_importedDays = 0;
    bool m_placing = true;

    int m_importedEntryCount = 0;
    bool m_finished = false;
    bool m_succeeded = false;
};
