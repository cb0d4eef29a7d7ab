#pragma once

#include "MacJournalIndex.h"
#include "MacJournalPackage.h"
#include "MacJournalTurns.h"

#include "Core/logging/LoggingAdditions.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class Day;
class Diary;
class QTextDocument;
class TextElement;

namespace store {
class Context;
}

// Imports the entries of the chosen journals into the diary's text entries, in turns of the
// event loop. A first pass puts the entries on their days, journal after journal in the order
// given; a second pass builds each day's text from its entries and writes it into the day's
// text entry by the conflict mode, whole days at a time. What it wrote is saved every so often
// and at the end; whoever saves the diary meanwhile (the autosave, a collector) saves whole
// days too. Saves come often enough that none outlasts a turn by much. A failed save or a failure within a turn drops what was not saved yet and ends the
// import; what was saved before stays, and counts. A run that is stopped saves what it wrote.
// The progress runs from 0 to 0.5 over the first pass and on to 1 over the second.
class MacJournalImportRun : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultTurnLength{8};
    // How long written days may wait for their save: a save waits for the disk, so saving at
    // every turn would make the import many times slower.
    static constexpr std::chrono::milliseconds defaultSaveInterval{250};
    // How many days ahead a turn reads from the diary at once: reading them costs about as much
    // as writing them.
    static constexpr int daysReadAhead = 16;
    // How many written days a save takes at most; fewer when saving them would outlast two turns.
    static constexpr qsizetype maximumDaysPerSave = 256;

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
    // Ends the run between two turns; what it wrote is saved (or, when that fails, dropped).
    void stop();
    void setTurnLength(std::chrono::milliseconds length) { m_turns.setTurnLength(length); }
    // 0 saves at the end of every turn.
    void setSaveInterval(std::chrono::milliseconds interval) { m_saveInterval = interval; }

    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_succeeded; }
    // The entries written into the diary and saved.
    int importedEntryCount() const { return m_importedEntryCount; }

Q_SIGNALS:
    void progressed(double fraction);
    void finished();

private:
    struct DayEntry {
        std::optional<QString> contentID;
        std::optional<QString> topic;
    };
    using Days = QMap<QDateTime, QList<DayEntry>>;

    bool runTurn(const QDeadlineTimer& deadline);
    bool placeEntries(const QDeadlineTimer& deadline);
    bool importDays(const QDeadlineTimer& deadline);
    void placeEntry(const MacJournalEntry& entry);
    // The days (and their text entries) of the next days to import, read at once.
    void readAhead();
    // Builds and writes one day; the number of its entries that were written.
    int importDay(const QDateTime& day, const QList<DayEntry>& entries);
    std::unique_ptr<QTextDocument> contentOf(const QString& contentID) const;
    bool save();
    void dropUnsaved();
    void diarySaved();
    void finish(bool succeeded);

    Diary* m_diary;
    // The diary's context; the run stops short when it goes.
    QPointer<store::Context> m_context;
    Choice m_choice;
    MacJournalPackage m_package;
    QHash<QString, QString> m_contentItems;
    QFont m_titleFont;
    MacJournalTurns m_turns;
    std::chrono::milliseconds m_saveInterval = defaultSaveInterval;

    // First pass: the entry to place next and how many there are.
    int m_journalIndex = 0;
    qsizetype m_entryIndex = 0;
    qsizetype m_placedEntries = 0;
    qsizetype m_entryCount = 0;
    Days m_days;
    // Second pass: the day to import next, and what was read ahead from there.
    Days::const_iterator m_nextDay;
    qsizetype m_importedDays = 0;
    bool m_placing = true;
    QDateTime m_readAheadEnd;
    QHash<QDateTime, Day*> m_storedDays;
    QHash<const Day*, TextElement*> m_storedTexts;

    // Whether days were written since the diary was last saved, how many, their entries, and
    // the entries saved.
    bool m_unsaved = false;
    qsizetype m_unsavedDays = 0;
    int m_unsavedEntryCount = 0;
    int m_importedEntryCount = 0;
    QElapsedTimer m_sinceSave;
    // What a save took lately, and how many days a save may take to fit in two turns.
    std::chrono::nanoseconds m_saveCost{0};
    qsizetype m_daysPerSave = daysReadAhead;
    bool m_finished = false;
    bool m_succeeded = false;
};
