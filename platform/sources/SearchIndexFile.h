#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace store::sqlite {
class Connection;
class Statement;
}

namespace sources {

// One full-text index file: documents with a number, an address and a text, found by the
// words they hold. An SQLite database with an FTS5 table and the word splitter of TextWords.
//
// Changes are held in an open transaction until flush() (or the close) commits them. Before
// the first held change the file is marked unclean, and the flush marks it clean again, so
// that whoever opens the file next can tell whether changes were lost. Document numbers are
// never given twice: the highest number given is kept in the file, and numbers the caller
// knows of elsewhere can be reserved.
//
// Every operation takes the file's own lock, so the file may be used from several threads.
class SearchIndexFile {
public:
    enum class Result { Done, NoSuchDocument, AlreadyThere, Failed };

    // Nothing, with the error, when the file cannot be opened or is no index of ours.
    static std::unique_ptr<SearchIndexFile> open(const QString& path, foundation::Error* error = nullptr);
    // Makes a new empty file, replacing what lies at the path.
    static std::unique_ptr<SearchIndexFile> create(const QString& path, foundation::Error* error = nullptr);
    // Commits held changes.
    ~SearchIndexFile();
    SearchIndexFile(const SearchIndexFile&) = delete;
    SearchIndexFile& operator=(const SearchIndexFile&) = delete;

    const QString& path() const { return m_path; }

    // Changes were held and never committed when the file was last closed.
    bool wasLeftUnclean() const { return m_leftUnclean; }
    // An operation met a damaged file since it was opened.
    bool isDamaged() const;
    // The identifier of the collection the documents stand for, as the last writer set it.
    QString owner() const;
    bool setOwner(const QString& owner, foundation::Error* error = nullptr);

    qint64 highestDocumentID() const;
    // Numbers up to this one are never given to new documents.
    void reserveDocumentIDs(qint64 highest);

    // A new document; its number, or nothing with the error.
    std::optional<qint64> addDocument(const QString& address, const QString& text, foundation::Error* error = nullptr);
    // A document under a number chosen by the caller, unless one is there already.
    Result insertDocumentIfMissing(qint64 documentID, const QString& address, const QString& text, foundation::Error* error = nullptr);
    Result replaceDocument(qint64 documentID, const QString& text, foundation::Error* error = nullptr);
    Result removeDocument(qint64 documentID, foundation::Error* error = nullptr);
    bool hasDocument(qint64 documentID);
    bool hasUncommittedChanges() const;
    // Commits held changes; true at once when there are none.
    bool flush(foundation::Error* error = nullptr);

    // The numbers of the documents holding every word of the text, the last one as the
    // beginning of a word. The text's words are data, never query syntax. An empty list for a
    // text without words.
    std::optional<QList<qint64>> query(const QString& text, foundation::Error* error = nullptr);
    // The distinct terms of the document that begin with the folded prefix, in the order they
    // first stand in it; nothing when the document is not in the file.
    std::optional<QStringList> matchingTerms(qint64 documentID, const QString& prefix, foundation::Error* error = nullptr);

    // The full-text match expression for the text: each word a quoted string (quotes doubled),
    // the last followed by "*"; empty when the text holds no word.
    static QString matchExpression(const QString& text);

private:
    SearchIndexFile(QString path, std::unique_ptr<store::sqlite::Connection> connection);
    static std::unique_ptr<SearchIndexFile> openConnection(const QString& path, bool create, foundation::Error* error);
    bool prepareSchema(bool create, foundation::Error* error);
    bool beginChanges(foundation::Error* error);
    bool commitChanges(foundation::Error* error);
    bool setMeta(const QString& key, const QVariant& value, foundation::Error* error);
    QVariant meta(const QString& key) const;
    bool documentExists(qint64 documentID);
    bool insertDocument(qint64 documentID, const QString& address, const QString& text, foundation::Error* error);
    // Notes a failure that tells of a damaged file, and hands the error on.
    void noteFailure(const foundation::Error& failure, foundation::Error* error);
    // The cached statement with the values bound; invalid, the failure noted, when it cannot be prepared.
    store::sqlite::Statement boundStatement(const QString& sql, const QVariantList& values, foundation::Error* error);

    QString m_path;
    std::unique_ptr<store::sqlite::Connection> m_connection;
    mutable QMutex m_lock;
    qint64 m_highestID = 0;
    bool m_leftUnclean = false;
    bool m_inTransaction = false;
    bool m_damaged = false;
};

} // namespace sources
