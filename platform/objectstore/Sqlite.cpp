#include "Sqlite.h"

#include "Predicate.h"

#include <QDateTime>

#include <sqlite3.h>

namespace store::sqlite {
namespace {

QString textArgument(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// lv_strop(operator, options, left, right): the string operators of predicates, computed by the
// same code as in memory. NULL operands never match.
void stringOperatorFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[2]) == SQLITE_NULL || sqlite3_value_type(arguments[3]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto op = ComparisonOperator(sqlite3_value_int(arguments[0]));
    const int options = sqlite3_value_int(arguments[1]);
    sqlite3_result_int(context, predicates::stringOperatorMatches(op, textArgument(arguments[2]), textArgument(arguments[3]), options) ? 1 : 0);
}

} // namespace

QString quotedIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// ---------------------------------------------------------------------------------------------

Statement::Statement(Statement&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_owned(std::exchange(other.m_owned, false))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        release();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_owned = std::exchange(other.m_owned, false);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (m_owned && m_statement) {
        sqlite3_finalize(m_statement);
    } else if (m_statement) {
        reset();
        if (m_connection)
            m_connection->statementReleased(m_statement);
    }
    m_statement = nullptr;
}

void Statement::reset()
{
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void Statement::bind(int index, const QVariant& value)
{
    if (predicates::isNil(value)) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(m_statement, index, bytes.isNull() ? "" : bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        sqlite3_bind_int64(m_statement, index, value.toDateTime().toMSecsSinceEpoch());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_statement, index, value.toDouble());
        return;
    default:
        sqlite3_bind_int64(m_statement, index, value.toLongLong());
    }
}

void Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void Statement::bindAll(const QVariantList& values, int first)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(first + int(i), values.at(i));
}

int Statement::step()
{
    return sqlite3_step(m_statement);
}

bool Statement::execute(const QString& what, foundation::Error* error)
{
    const int result = step();
    if (result == SQLITE_DONE || result == SQLITE_ROW) {
        reset();
        return true;
    }
    if (error)
        *error = m_connection->lastError(QStringLiteral("unable to run \"%1\"").arg(what));
    reset();
    return false;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString Statement::text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const QString result = QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    return result.isNull() ? QStringLiteral("") : result;
}

QByteArray Statement::blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // An empty BLOB comes back as a null pointer; it is still data, not nil.
    return size > 0 ? QByteArray(bytes, size) : QByteArray("", 0);
}

QVariant Statement::value(int column, AttributeType type) const
{
    if (isNull(column))
        return {};
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return QVariant(qlonglong(int64(column)));
    case AttributeType::Double:
        return QVariant(real(column));
    case AttributeType::Boolean:
        return QVariant(int64(column) != 0);
    case AttributeType::String:
        return QVariant(text(column));
    case AttributeType::Date:
        return QVariant(QDateTime::fromMSecsSinceEpoch(int64(column), Qt::UTC));
    case AttributeType::Binary:
        return QVariant(blob(column));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<Connection> Connection::open(const QString& path, Mode mode, foundation::Error* error)
{
    std::unique_ptr<Connection> connection(new Connection);
    connection->m_path = path;
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &connection->m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        if (error)
            *error = connection->errorForCode(result, QStringLiteral("unable to open %1").arg(path));
        return nullptr;
    }
    sqlite3_extended_result_codes(connection->m_db, 1);
    connection->setBusyTimeout(5000);
    sqlite3_create_function_v2(connection->m_db, "lv_strop", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &stringOperatorFunction, nullptr,
                               nullptr, nullptr);
    if (mode != Mode::ReadOnly) {
        // The rollback journal is what the store's journal check relies on; never WAL.
        if (!connection->exec(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"), error))
            return nullptr;
    }
    return connection;
}

Connection::~Connection()
{
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    for (const RecentStatement& recent : std::as_const(m_recentStatements))
        sqlite3_finalize(recent.statement);
    if (m_db)
        sqlite3_close_v2(m_db);
}

namespace {

// Null, with the error, when the text cannot be compiled.
sqlite3_stmt* compile(const Connection& connection, const QString& sql, unsigned int flags, foundation::Error* error)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(connection.handle(), utf8.constData(), int(utf8.size()), flags, &statement, nullptr) == SQLITE_OK)
        return statement;
    if (error)
        *error = connection.lastError(QStringLiteral("unable to prepare \"%1\"").arg(sql));
    sqlite3_finalize(statement);
    return nullptr;
}

} // namespace

Statement Connection::prepare(const QString& sql, foundation::Error* error)
{
    sqlite3_stmt* statement = m_statements.value(sql);
    if (!statement) {
        statement = compile(*this, sql, SQLITE_PREPARE_PERSISTENT, error);
        if (!statement)
            return {};
        m_statements.insert(sql, statement);
    }
    return Statement(this, statement, false);
}

Statement Connection::prepareOnce(const QString& sql, foundation::Error* error)
{
    sqlite3_stmt* statement = compile(*this, sql, 0, error);
    return statement ? Statement(this, statement, true) : Statement();
}

Statement Connection::prepareRecent(const QString& sql, foundation::Error* error)
{
    // Enough for the shapes of fetch one piece of work repeats; few enough that looking for the
    // oldest costs nothing beside compiling a statement.
    constexpr qsizetype kept = 64;
    const auto found = m_recentStatements.find(sql);
    if (found != m_recentStatements.end()) {
        if (m_recentInUse.contains(found->statement))
            return prepareOnce(sql, error);
        found->lastUse = ++m_statementUses;
        m_recentInUse.insert(found->statement);
        return Statement(this, found->statement, false);
    }
    if (m_recentStatements.size() >= kept) {
        // Only one that nobody holds goes.
        auto oldest = m_recentStatements.end();
        for (auto entry = m_recentStatements.begin(); entry != m_recentStatements.end(); ++entry) {
            if (!m_recentInUse.contains(entry->statement) && (oldest == m_recentStatements.end() || entry->lastUse < oldest->lastUse))
                oldest = entry;
        }
        if (oldest == m_recentStatements.end())
            return prepareOnce(sql, error);
        sqlite3_finalize(oldest->statement);
        m_recentStatements.erase(oldest);
    }
    sqlite3_stmt* statement = compile(*this, sql, SQLITE_PREPARE_PERSISTENT, error);
    if (!statement)
        return {};
    m_recentStatements.insert(sql, {statement, ++m_statementUses});
    m_recentInUse.insert(statement);
    return Statement(this, statement, false);
}

void Connection::statementReleased(sqlite3_stmt* statement)
{
    m_recentInUse.remove(statement);
}

bool Connection::exec(const QString& sql, foundation::Error* error)
{
    char* message = nullptr;
    const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (result == SQLITE_OK)
        return true;
    if (error) {
        *error = errorForCode(result, QString::fromUtf8(message ? message : sqlite3_errstr(result)));
    }
    sqlite3_free(message);
    return false;
}

bool Connection::run(const QString& sql, const QVariantList& values, foundation::Error* error)
{
    Statement statement = prepare(sql, error);
    if (!statement.isValid())
        return false;
    statement.bindAll(values);
    return statement.execute(sql, error);
}

void Connection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

foundation::Error Connection::errorForCode(int code, const QString& context) const
{
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    return foundation::Error(errorDomain, code,
                             {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("%1 (%2)").arg(context, message)},
                              {foundation::ErrorKey::FilePath, m_path}});
}

FileTrouble fileTroubleOf(const foundation::Error& error)
{
    for (foundation::Error current = error; !current.isNull(); current = current.errorForKey(foundation::ErrorKey::UnderlyingError)) {
        if (current.domain() != errorDomain)
            continue;
        switch (current.code() & 0xff) {
        case SQLITE_CORRUPT: return FileTrouble::Damaged;
        case SQLITE_NOTADB: return FileTrouble::NotADatabase;
        case SQLITE_READONLY: return FileTrouble::ReadOnly;
        case SQLITE_FULL: return FileTrouble::Full;
        default: break;
        }
    }
    return FileTrouble::None;
}

foundation::Error Connection::lastError(const QString& context) const
{
    return errorForCode(sqlite3_extended_errcode(m_db), context);
}

// ---------------------------------------------------------------------------------------------

Transaction::~Transaction()
{
    if (m_open)
        m_connection.exec(QStringLiteral("ROLLBACK"), nullptr);
}

bool Transaction::begin(foundation::Error* error)
{
    m_open = m_connection.exec(QStringLiteral("BEGIN IMMEDIATE"), error);
    return m_open;
}

bool Transaction::commit(foundation::Error* error)
{
    if (!m_connection.exec(QStringLiteral("COMMIT"), error))
        return false;
    m_open = false;
    return true;
}

} // namespace store::sqlite
