#pragma once

#include "Model.h"

#include "platform/foundation/Error.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace store::sqlite {

// The error domain of SQLite's own result codes.
inline const QString errorDomain = QStringLiteral("SQLITE");

class Connection;

// A prepared statement, reset (not finalized) when the handle goes: connections keep their
// statements for reuse.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_statement != nullptr; }

    // Binds by the value's own type; dates as milliseconds since 1970, nil as NULL.
    void bind(int index, const QVariant& value);
    void bind(int index, qint64 value);
    void bindAll(const QVariantList& values, int first = 1);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Steps a statement that returns nothing, then resets it for its next use; the error names
    // `what` when it fails.
    bool execute(const QString& what, foundation::Error* error);
    void reset();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    // The column read as a value of the attribute type (nil for NULL).
    QVariant value(int column, AttributeType type) const;

private:
    friend class Connection;
    Statement(Connection* connection, sqlite3_stmt* statement, bool owned)
        : m_connection(connection), m_statement(statement), m_owned(owned) {}
    void release();
    Connection* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_owned = false;
};

// One SQLite connection: rollback journal, full sync, our string functions registered.
class Connection {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    static std::unique_ptr<Connection> open(const QString& path, Mode mode, foundation::Error* error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

    // A cached statement; invalid (with the error) when it cannot be prepared.
    Statement prepare(const QString& sql, foundation::Error* error);
    // A statement for one use, finalized when the handle goes (for texts that vary).
    Statement prepareOnce(const QString& sql, foundation::Error* error);
    // For texts that mostly repeat but may vary without bound (fetches): the statements of the
    // most recently used texts are kept, so that a fetch of the same shape is not compiled
    // again. While the kept one is held (an outer read of the same text) this use gets one of
    // its own; one that is held is never dropped.
    Statement prepareRecent(const QString& sql, foundation::Error* error);
    bool exec(const QString& sql, foundation::Error* error);
    // Runs a statement that returns nothing, with bound values.
    bool run(const QString& sql, const QVariantList& values, foundation::Error* error);

    void setBusyTimeout(int milliseconds);

    // An error of the SQLite domain from the connection's last result, described by `context`.
    foundation::Error lastError(const QString& context) const;
    foundation::Error errorForCode(int code, const QString& context) const;

private:
    friend class Statement;
    Connection() = default;
    // A handle let go of a kept statement.
    void statementReleased(sqlite3_stmt* statement);
    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt*> m_statements;
    struct RecentStatement {
        sqlite3_stmt* statement = nullptr;
        quint64 lastUse = 0;
    };
    QHash<QString, RecentStatement> m_recentStatements;
    // Those of them a statement handle holds now.
    QSet<sqlite3_stmt*> m_recentInUse;
    quint64 m_statementUses = 0;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection) : m_connection(connection) {}
    ~Transaction();
    bool begin(foundation::Error* error);
    bool commit(foundation::Error* error);

private:
    Connection& m_connection;
    bool m_open = false;
};

QString quotedIdentifier(const QString& name);

// What an error of this domain (or one it stands on) says about the store file itself. A full
// disk passes: the same write succeeds once there is room again.
enum class FileTrouble { None, Damaged, NotADatabase, ReadOnly, Full };
FileTrouble fileTroubleOf(const foundation::Error& error);

} // namespace store::sqlite
