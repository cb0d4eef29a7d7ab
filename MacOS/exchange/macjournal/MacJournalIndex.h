#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What the index of a MacJournal document says of one entry. Each text is that of the first
// element of its name below the entry, absent when there is none.
struct MacJournalEntry {
    std::optional<QString> date;
    // Stands in for a date that is absent or cannot be read.
    std::optional<QString> created;
    // Names the entry's item in the document's "Content" folder (without its extension).
    std::optional<QString> contentID;
    // The entry's title.
    std::optional<QString> topic;
    // Where the entry begins in the index, for the log.
    qint64 line = 0;

    QString description() const;
};

// One journal of the index with its own entries and the journals below it, as the journal tree
// of the selector sheet shows it.
class MacJournal {
public:
    // Tells journals apart within one index: the journal's place in document order.
    int identifier = 0;
    bool encrypted = false;
    std::optional<QString> name;
    std::optional<QString> created;
    std::optional<QString> modified;
    QList<MacJournalEntry> entries;
    std::vector<MacJournal> subJournals;

    // The journal's name; null when the index gives none.
    QString journalName() const;
    // Medium-length dates; null when the index gives none that can be read.
    QString journalCreatedDate() const;
    QString journalModifiedDate() const;
    // The number of the journal's own entries, or the given text for an encrypted journal.
    QString journalEntryCount(const QString& encryptedJournalText) const;
    // Every journal below, depth first: each sub-journal followed by all of its own.
    QList<const MacJournal*> allSubJournals() const;

private:
    void appendAllSubJournals(QList<const MacJournal*>& journals) const;
};

// The journals of the document's bookcase, in document order.
using MacJournalList = std::vector<MacJournal>;
