#include "SearchIndexFile.h"

#include "FullTextTokenizer.h"
#include "TextWords.h"

#include "platform/objectstore/Sqlite.h"

#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace sources {

namespace {

using store::sqlite::Connection;
using store::sqlite::Statement;

// Marks our files; a file of another format is no index of ours.
constexpr int formatVersion = 1;

const QString ownerKey = QStringLiteral("owner");
const QString cleanKey = QStringLiteral("clean");
const QString highestKey = QStringLiteral("highest");

foundation::Error indexError(const QString& description)
{
    return foundation::Error(store::sqlite::errorDomain, SQLITE_ERROR, {{foundation::ErrorKey::LocalizedDescription, description}});
}

void deliver(const foundation::Error& failure, foundation::Error* error)
{
    if (error)
        *error = failure;
}

} // namespace

SearchIndexFile::SearchIndexFile(QString path, std::unique_ptr<Connection> connection)
    : m_path(std::move(path)), m_connection(std::move(connection))
{
}

SearchIndexFile::~SearchIndexFile()
{
    QMutexLocker locker(&m_lock);
    // Nobody can be told of a failure here; the next opening finds the file unclean.
    if (m_inTransaction)
        commitChanges(nullptr);
}

std::unique_ptr<SearchIndexFile> SearchIndexFile::open(const QString& path, foundation::Error* error)
{
    if (!QFile::exists(path)) {
        deliver(indexError(QStringLiteral("no index file at %1").arg(path)), error);
        return nullptr;
    }
    return openConnection(path, false, error);
}

std::unique_ptr<SearchIndexFile> SearchIndexFile::create(const QString& path, foundation::Error* error)
{
    for (const QString& leftOver : {path, path + QStringLiteral("-journal")}) {
        if (QFile::exists(leftOver) && !QFile::remove(leftOver)) {
            deliver(indexError(QStringLiteral("unable to replace %1").arg(leftOver)), error);
            return nullptr;
        }
    }
    return openConnection(path, true, error);
}

std::unique_ptr<SearchIndexFile> SearchIndexFile::openConnection(const QString& path, bool create, foundation::Error* error)
{
    std::unique_ptr<Connection> connection =
        Connection::open(path, create ? Connection::Mode::ReadWriteCreate : Connection::Mode::ReadWrite, error);
    if (!connection)
        return nullptr;
    if (!FullTextTokenizer::registerWith(connection->handle())) {
        deliver(indexError(QStringLiteral("no full-text module for %1").arg(path)), error);
        return nullptr;
    }
    std::unique_ptr<SearchIndexFile> file(new SearchIndexFile(path, std::move(connection)));
    if (!file->prepareSchema(create, error))
        return nullptr;
    return file;
}

bool SearchIndexFile::prepareSchema(bool create, foundation::Error* error)
{
    if (create) {
        const QString schema = QStringLiteral(
                                   "BEGIN;"
                                   "CREATE VIRTUAL TABLE docs USING fts5(address UNINDEXED, body, tokenize='%1');"
                                   "CREATE TABLE meta(key TEXT PRIMARY KEY, value);"
                                   "INSERT INTO meta(key, value) VALUES('clean', 1), ('highest', 0), ('owner', '');"
                                   "PRAGMA user_version=%2;"
                                   "COMMIT;")
                                   .arg(QLatin1String(FullTextTokenizer::name))
                                   .arg(formatVersion);
        if (!m_connection->exec(schema, error))
            return false;
    }
    foundation::Error failure;
    Statement version = m_connection->prepareOnce(QStringLiteral("PRAGMA user_version"), &failure);
    if (!version.isValid() || version.step() != SQLITE_ROW) {
        deliver(failure ? failure : m_connection->lastError(QStringLiteral("unable to read %1").arg(m_path)), error);
        return false;
    }
    if (version.int64(0) != formatVersion) {
        deliver(indexError(QStringLiteral("%1 is no index of this format").arg(m_path)), error);
        return false;
    }
    version = Statement();
    // A quick look at the tables finds files that are damaged where the documents lie.
    Statement probe = m_connection->prepareOnce(QStringLiteral("SELECT max(rowid) FROM docs"), &failure);
    if (!probe.isValid() || probe.step() != SQLITE_ROW) {
        deliver(failure ? failure : m_connection->lastError(QStringLiteral("unable to read %1").arg(m_path)), error);
        return false;
    }
    const qint64 highestStored = probe.int64(0);
    probe = Statement();
    const QVariant clean = meta(cleanKey);
    const QVariant highest = meta(highestKey);
    if (!clean.isValid() || !highest.isValid()) {
        deliver(indexError(QStringLiteral("%1 lacks its bookkeeping").arg(m_path)), error);
        return false;
    }
    m_leftUnclean = clean.toLongLong() != 1;
    m_highestID = std::max(highest.toLongLong(), highestStored);
    return true;
}

QVariant SearchIndexFile::meta(const QString& key) const
{
    Statement statement = m_connection->prepare(QStringLiteral("SELECT value FROM meta WHERE key=?"), nullptr);
    if (!statement.isValid())
        return {};
    statement.bind(1, key);
    if (statement.step() != SQLITE_ROW)
        return {};
    return statement.isNull(0) ? QVariant() : QVariant(statement.text(0));
}

bool SearchIndexFile::setMeta(const QString& key, const QVariant& value, foundation::Error* error)
{
    return m_connection->run(QStringLiteral("UPDATE meta SET value=? WHERE key=?"), {value, key}, error);
}

bool SearchIndexFile::isDamaged() const
{
    QMutexLocker locker(&m_lock);
    return m_damaged;
}

void SearchIndexFile::noteFailure(const foundation::Error& failure, foundation::Error* error)
{
    const store::sqlite::FileTrouble trouble = store::sqlite::fileTroubleOf(failure);
    if (trouble == store::sqlite::FileTrouble::Damaged || trouble == store::sqlite::FileTrouble::NotADatabase)
        m_damaged = true;
    deliver(failure, error);
}

store::sqlite::Statement SearchIndexFile::boundStatement(const QString& sql, const QVariantList& values, foundation::Error* error)
{
    foundation::Error failure;
    Statement statement = m_connection->prepare(sql, &failure);
    if (!statement.isValid()) {
        noteFailure(failure, error);
        return statement;
    }
    statement.bindAll(values);
    return statement;
}

QString SearchIndexFile::owner() const
{
    QMutexLocker locker(&m_lock);
    return meta(ownerKey).toString();
}

bool SearchIndexFile::setOwner(const QString& owner, foundation::Error* error)
{
    QMutexLocker locker(&m_lock);
    if (!beginChanges(error))
        return false;
    foundation::Error failure;
    if (!setMeta(ownerKey, owner, &failure)) {
        noteFailure(failure, error);
        return false;
    }
    return true;
}

qint64 SearchIndexFile::highestDocumentID() const
{
    QMutexLocker locker(&m_lock);
    return m_highestID;
}

void SearchIndexFile::reserveDocumentIDs(qint64 highest)
{
    QMutexLocker locker(&m_lock);
    m_highestID = std::max(m_highestID, highest);
}

bool SearchIndexFile::beginChanges(foundation::Error* error)
{
    if (m_inTransaction)
        return true;
    foundation::Error failure;
    // Committed on its own, before the held changes: a holder that dies leaves the mark.
    if (!setMeta(cleanKey, 0, &failure) || !m_connection->exec(QStringLiteral("BEGIN IMMEDIATE"), &failure)) {
        noteFailure(failure, error);
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool SearchIndexFile::commitChanges(foundation::Error* error)
{
    foundation::Error failure;
    if (!setMeta(highestKey, m_highestID, &failure) || !setMeta(cleanKey, 1, &failure)
        || !m_connection->exec(QStringLiteral("COMMIT"), &failure)) {
        noteFailure(failure, error);
        return false;
    }
    m_inTransaction = false;
    return true;
}

bool SearchIndexFile::hasUncommittedChanges() const
{
    QMutexLocker locker(&m_lock);
    return m_inTransaction;
}

bool SearchIndexFile::flush(foundation::Error* error)
{
    QMutexLocker locker(&m_lock);
    return !m_inTransaction || commitChanges(error);
}

bool SearchIndexFile::documentExists(qint64 documentID)
{
    Statement statement = m_connection->prepare(QStringLiteral("SELECT 1 FROM docs WHERE rowid=?"), nullptr);
    if (!statement.isValid())
        return false;
    statement.bind(1, documentID);
    const int result = statement.step();
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        noteFailure(m_connection->errorForCode(result, QStringLiteral("unable to look up document %1").arg(documentID)), nullptr);
    return result == SQLITE_ROW;
}

bool SearchIndexFile::hasDocument(qint64 documentID)
{
    QMutexLocker locker(&m_lock);
    return documentExists(documentID);
}

bool SearchIndexFile::insertDocument(qint64 documentID, const QString& address, const QString& text, foundation::Error* error)
{
    if (!beginChanges(error))
        return false;
    foundation::Error failure;
    if (!m_connection->run(QStringLiteral("INSERT INTO docs(rowid, address, body) VALUES(?, ?, ?)"), {documentID, address, text}, &failure)) {
        noteFailure(failure, error);
        return false;
    }
    m_highestID = std::max(m_highestID, documentID);
    return true;
}

std::optional<qint64> SearchIndexFile::addDocument(const QString& address, const QString& text, foundation::Error* error)
{
    QMutexLocker locker(&m_lock);
    const qint64 documentID = m_highestID + 1;
    if (!insertDocument(documentID, address, text, error))
        return std::nullopt;
    return documentID;
}

SearchIndexFile::Result SearchIndexFile::insertDocumentIfMissing(qint64 documentID, const QString& address, const QString& text,
                                                                 foundation::Error* error)
{
    QMutexLocker locker(&m_lock);
    if (documentExists(documentID))
        return Result::AlreadyThere;
    return insertDocument(documentID, address, text, error) ? Result::Done : Result::Failed;
}

SearchIndexFile::Result SearchIndexFile::replaceDocument(qint64 documentID, const QString& text, foundation::Error* error)
{
    QMutexLocker locker(&m_lock);
    if (!documentExists(documentID))
        return Result::NoSuchDocument;
    if (!beginChanges(error))
        return Result::Failed;
    foundation::Error failure;
    if (!m_connection->run(QStringLiteral("UPDATE docs SET body=? WHERE rowid=?"), {text, documentID}, &failure)) {
        noteFailure(failure, error);
        return Result::Failed;
    }
    return Result::Done;
}

SearchIndexFile::Result SearchIndexFile::removeDocument(qint64 documentID, foundation::Error* error)
{
    QMutexLocker locker(&m_lock);
    if (!documentExists(documentID))
        return Result::NoSuchDocument;
    if (!beginChanges(error))
        return Result::Failed;
    foundation::Error failure;
    if (!m_connection->run(QStringLiteral("DELETE FROM docs WHERE rowid=?"), {documentID}, &failure)) {
        noteFailure(failure, error);
        return Result::Failed;
    }
    return Result::Done;
}

QString SearchIndexFile::matchExpression(const QString& text)
{
    QStringList phrases;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // A word of signs alone holds nothing to look for, and an empty phrase would match
        // nothing: it is left out rather than making the whole search fail.
        if (TextWords::words(word).isEmpty())
            continue;
        QString quoted = word;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
    }
    if (phrases.isEmpty())
        return {};
    phrases.last().append(QLatin1Char('*'));
    return phrases.join(QLatin1Char(' '));
}

std::optional<QList<qint64>> SearchIndexFile::query(const QString& text, foundation::Error* error)
{
    const QString expression = matchExpression(text);
    if (expression.isEmpty())
        return QList<qint64>();
    QMutexLocker locker(&m_lock);
    Statement statement = boundStatement(QStringLiteral("SELECT rowid FROM docs WHERE docs MATCH ? ORDER BY rowid"), {expression}, error);
    if (!statement.isValid())
        return std::nullopt;
    QList<qint64> documents;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        documents.append(statement.int64(0));
    if (result != SQLITE_DONE) {
        noteFailure(m_connection->errorForCode(result, QStringLiteral("unable to search for '%1'").arg(expression)), error);
        return std::nullopt;
    }
    return documents;
}

std::optional<QStringList> SearchIndexFile::matchingTerms(qint64 documentID, const QString& prefix, foundation::Error* error)
{
    QString body;
    {
        QMutexLocker locker(&m_lock);
        Statement statement = boundStatement(QStringLiteral("SELECT body FROM docs WHERE rowid=?"), {documentID}, error);
        if (!statement.isValid())
            return std::nullopt;
        const int result = statement.step();
        if (result != SQLITE_ROW) {
            if (result != SQLITE_DONE)
                noteFailure(m_connection->errorForCode(result, QStringLiteral("unable to read document %1").arg(documentID)), error);
            return std::nullopt;
        }
        body = statement.text(0);
    }
    // The document's words are split again rather than read from the index: the index keeps
    // them by term, and finding one document's terms there means walking all of them.
    const QString folded = TextWords::fold(prefix);
    QStringList terms;
    QSet<QString> seen;
    for (const TextWord& word : TextWords::words(body)) {
        if (word.term.startsWith(folded) && !seen.contains(word.term)) {
            seen.insert(word.term);
            terms.append(word.term);
        }
    }
    return terms;
}

} // namespace sources
