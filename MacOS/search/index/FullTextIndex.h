#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <limits>
#include <memory>
#include <optional>

namespace sources {
class SearchIndexFile;
}

// One full-text index file of the store directory ("textindex", "mailindex", ...): documents
// numbered by the index, each with the address of its object's day and its text. Used from the
// main thread (changes, terms) and the search worker (flushes, queries, rebuilds); the file
// takes its own lock for every call.
//
// An index also knows whether it can be trusted: one that was missing, damaged, left with
// changes that were never committed, or written for another store must be rebuilt from the
// store before its answers count.
class FullTextIndex : public LoggingAdditions, public foundation::Disposable {
public:
    // What adding and replacing answer on failure.
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();

    // Opens the file when it exists, else creates it. A file that cannot be opened is made
    // anew and marked for rebuilding; one that cannot be made leaves the index closed.
    explicit FullTextIndex(const QString& path);
    ~FullTextIndex() override;

    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }
    bool isOpen() const;

    qint64 addDocumentWithData(const QString& dayAddress, const QString& text);
    qint64 replaceDocumentWithID(qint32 documentID, const QString& text);
    void removeDocumentWithID(qint32 documentID);
    bool writeToDisk();
    QList<qint32> queryDocumentIds(const QString& text);
    // Nothing when the index does not hold the document.
    std::optional<QStringList> matchingTermsOfDocument(qint32 documentID, const QString& text);

    // Rebuilding.
    bool needsRebuild() const;
    void setNeedsRebuild() { m_needsRebuild = true; }
    bool isRebuilding() const { return m_rebuilding.load(); }
    void setRebuilding(bool rebuilding) { m_rebuilding = rebuilding; }
    // Makes the file anew, empty, for a rebuild; false when it cannot.
    bool startOver();
    // The rebuild put every document back.
    void finishRebuild() { m_needsRebuild = false; }
    // The file itself, for the rebuild; null when the index is not open.
    std::shared_ptr<sources::SearchIndexFile> file() const;
    QString owner() const;
    void setOwner(const QString& owner);
    void reserveDocumentIDs(qint64 highest);
    qint64 highestDocumentID() const;

    QString description() const override;
    void dispose() override;

    // The address a document is filed under.
    static QString documentAddress(const QString& dayAddress);
    // The same in two steps, for many documents of one day.
    static QString escapedDayAddress(const QString& dayAddress);
    static QString documentAddressForEscapedDay(const QString& escapedDayAddress);

private:
    void replaceFile(std::shared_ptr<sources::SearchIndexFile> file);

    QString m_path;
    QString m_name;
    mutable QMutex m_fileLock;
    std::shared_ptr<sources::SearchIndexFile> m_file;
    std::atomic<bool> m_needsRebuild = false;
    std::atomic<bool> m_rebuilding = false;
};
