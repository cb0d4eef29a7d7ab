#include "CoreDatabase.h"

#include "UsageTracking.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "platform/objectstore/SqliteStore.h"
#include "platform/objectstore/StoreCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace {

const QString dataFolderName = QStringLiteral("Diary_62");

ClassLogger& classLogger()
{
    static ClassLogger logger(QStringLiteral("CoreDatabase"));
    return logger;
}

} // namespace

CoreDatabase::CoreDatabase(std::shared_ptr<DatabaseModelInfo> modelInfo, const QString& path, QObject* parent)
    : QObject(parent)
    , m_databaseModelInfo(std::move(modelInfo))
    , m_path(path)
{
}

CoreDatabase::~CoreDatabase()
{
    // The check reports to this object: it ends first.
    stopStoreCheck();
}

QString CoreDatabase::description() const
{
    const QString format = opened() ? QStringLiteral("%@: path '%@'") : QStringLiteral("%@: path '%@', not opened");
    return foundation::format(format, LoggingAdditions::description(), m_path);
}

QString CoreDatabase::storeURLForDirectoryPath(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("Store.data"));
}

QString CoreDatabase::lockURLForDirectoryPath(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("Store.lock"));
}

QString CoreDatabase::openMarkerURLForDirectoryPath(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("Store.open"));
}

QList<store::Context*> CoreDatabase::additionalContexts() const
{
    QList<store::Context*> contexts;
    for (const QPointer<store::Context>& context : m_additionalContexts) {
        if (context)
            contexts.append(context.data());
    }
    return contexts;
}

void CoreDatabase::informDelegateAboutOpeningOperation(const QString& operation, std::optional<double> progress)
{
    if (!m_delegate)
        return;
    try {
        m_delegate->database(this, operation, progress);
    } catch (const foundation::Exception& exception) {
        log(QStringLiteral("informDelegateAboutOpeningOperation: %@"), exception.description());
    } catch (const std::exception& exception) {
        log(QStringLiteral("informDelegateAboutOpeningOperation: %@"), exception.what());
    }
}

foundation::Error CoreDatabase::openingError(const QString& message, const foundation::Error& underlying, const QString& reason)
{
    QVariantMap userInfo{{foundation::ErrorKey::LocalizedDescription, message}};
    if (!reason.isEmpty())
        userInfo.insert(foundation::ErrorKey::LocalizedFailureReason, reason);
    if (!underlying.isNull())
        userInfo.insert(foundation::ErrorKey::UnderlyingError, QVariant::fromValue(underlying));
    return ErrorAdditions::errorWithUserInfo(userInfo);
}

bool CoreDatabase::fail(const QString& message, const foundation::Error& underlying, foundation::Error* error, const QString& reason)
{
    ErrorAdditions::deliver(openingError(message, underlying, reason), error, *this);
    failureExit();
    return false;
}

foundation::Error CoreDatabase::checkFailure(const foundation::Error& findings) const
{
    return openingError(storeCheckFailedMessage, findings, storeFileProblem(storeFile(), findings, QStringLiteral("StoreFileDamaged")));
}

bool CoreDatabase::waitForStoreCheck(foundation::Error* error)
{
    foundation::Error findings;
    if (!m_storeCheck || m_storeCheck->wait(&findings))
        return true;
    const store::sqlite::FileTrouble trouble = store::sqlite::fileTroubleOf(findings);
    if (trouble != store::sqlite::FileTrouble::Damaged && trouble != store::sqlite::FileTrouble::NotADatabase)
        return true;
    ErrorAdditions::deliver(checkFailure(findings), error, *this);
    return false;
}

foundation::Error CoreDatabase::posixError(int code, const QString& path)
{
    return foundation::Error(QStringLiteral("NSPOSIXErrorDomain"), code,
                             {{foundation::ErrorKey::LocalizedDescription, QString::fromLocal8Bit(std::strerror(code))},
                              {foundation::ErrorKey::FilePath, path}});
}

void CoreDatabase::failureExit()
{
    stopStoreCheck();
    if (m_context && m_coordinator) {
        for (store::SqliteStore* store : m_coordinator->stores()) {
            foundation::Error error;
            if (!m_coordinator->removeStore(store, &error))
                this->error(QStringLiteral("unable to remove persistent store: %@"), error);
        }
    }
    m_context.reset();
    m_store = nullptr;
    m_coordinator.reset();
}

bool CoreDatabase::open(foundation::Error* error)
{
    if (error)
        *error = foundation::Error();
    m_migrated = false;
    m_trouble = Trouble::None;
    try {
        return openStore(error);
    } catch (const foundation::Exception& exception) {
        const foundation::Error unexpected = ErrorAdditions::errorWithUserInfo(
            {{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Unexpected exception while opening database.")},
             {ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}});
        ErrorAdditions::deliver(unexpected, error, *this);
        failureExit();
        return false;
    } catch (...) {
        failureExit();
        throw;
    }
}

bool CoreDatabase::openStore(foundation::Error* error)
{
    if (!QFileInfo(m_path).isDir()) {
        info(foundation::format(QStringLiteral("directory path '%@' does not exists -> create it now"), m_path));
        if (!QDir().mkpath(m_path)) {
            const int code = errno;
            return fail(foundation::format(QStringLiteral("Unable to create directory at path '%@"), m_path), posixError(code, m_path), error);
        }
    }
    informDelegateAboutOpeningOperation(QString(), 0.1);

    const QString current = m_databaseModelInfo->currentVersionName();
    const std::shared_ptr<const store::Model> model = m_databaseModelInfo->modelForVersionName(current);
    if (!model)
        return fail(foundation::format(QStringLiteral("Unable to get the latest model with version '%@"), current), {}, error);

    const QString storeFile = storeURLForDirectoryPath(m_path);
    // Left by a program that had the store open and ended without closing it.
    const bool endedWithoutClosing = QFileInfo::exists(openMarker());
    // Empty for a new store; after a conversion, that of the converted file.
    std::optional<QVariantMap> metadata;
    foundation::Error readError;
    if (QFileInfo::exists(storeFile)) {
        metadata = metadataForStoreAtURL(storeFile, &readError);
        if (!metadata)
            return fail(foundation::format(QStringLiteral("Unable to access metadata at path %@."), storeFile), readError, error,
                        storeFileProblem(storeFile, readError, QStringLiteral("StoreFileNotADiary")));
        if (!metadata->contains(store::MetadataKey::ModelVersionName))
            return fail(QStringLiteral("Missing metadata key 'ModelVersionName'"), {}, error,
                        storeFileProblem(storeFile, {}, QStringLiteral("StoreFileNotADiary")));
        const QString stored = metadata->value(store::MetadataKey::ModelVersionName).toString();
        info(foundation::format(QStringLiteral("data is stored using model version '%@'"), stored));
        if (stored != current) {
            log(QStringLiteral("stored model version '%@' outdated (latest version is '%@')"), stored, current);
            if (!convert(stored, error))
                return false;
            metadata = store::SqliteStore::readMetadata(storeFile, &readError);
        }
    } else {
        info(foundation::format(QStringLiteral("so far there is no data stored on disc. use latest model version %@"), current));
    }
    informDelegateAboutOpeningOperation(QString(), 0.5);

    if (metadata && !model->isCompatibleWithStoreMetadata(*metadata))
        return fail(QStringLiteral("Model is not compatible with stored data."), readError, error);

    auto coordinator = std::make_shared<store::Coordinator>(model);
    foundation::Error addError;
    m_store = coordinator->addSqliteStore(storeFile, &addError);
    if (!m_store)
        return fail(QStringLiteral("Error adding the persistent store to the store coordinator."), addError, error,
                    storeFileProblem(storeFile, addError, QStringLiteral("StoreFileUnreadable")));
    // After an end without closing, damage is looked for before the store is used: a damaged
    // page would fail every later save, so the store is refused now, its bytes untouched.
    // Otherwise the file is checked while it is used, in the background (reading it all takes
    // long); damage found then stops every later write and is told.
    foundation::Error checkError;
    if (metadata && endedWithoutClosing && !m_store->quickCheck(&checkError)) {
        m_store = nullptr;
        ErrorAdditions::deliver(checkFailure(checkError), error, *this);
        failureExit();
        return false;
    }
    m_coordinator = coordinator;
    m_writeGuard = std::make_shared<StoreWriteGuard>();
    m_coordinator->setWriteGate([guard = m_writeGuard](foundation::Error* reason) { return guard->allowsWrite(reason); });
    if (metadata && !endedWithoutClosing)
        startStoreCheck(storeFile);
    // Reported on this object's thread, whichever context's save failed or succeeded again.
    m_coordinator->setTroubleHandler([self = QPointer<CoreDatabase>(this)](const foundation::Error& trouble) {
        QMetaObject::invokeMethod(
            self.data(), [self, trouble] {
                if (self)
                    self->noteTrouble(trouble, QStringLiteral("a save failed"));
            },
            Qt::QueuedConnection);
    });
    m_coordinator->setRecoveryHandler([self = QPointer<CoreDatabase>(this)] {
        QMetaObject::invokeMethod(
            self.data(), [self] {
                if (self)
                    self->noteRecovery();
            },
            Qt::QueuedConnection);
    });
    if (!canWriteStore(storeFile)) {
        // Read as it is; what would be saved is lost, which the program tells the user.
        m_trouble = Trouble::ReadOnly;
        this->error(QStringLiteral("the store '%@' cannot be written"), storeFile);
    }
    m_context = std::make_unique<store::Context>(m_coordinator);
    m_context->setStalenessInterval(10.0);
    informDelegateAboutOpeningOperation(QString(), 0.8);

    if (!metadata) {
        // A new store: stamp it with the version it is written in (metadata is written through).
        QVariantMap stamped = m_coordinator->metadataForStore(m_store);
        stamped.insert(store::MetadataKey::ModelVersionName, current);
        m_coordinator->setMetadata(stamped, m_store);
    }
    // Only a close takes it away again.
    QFile(openMarker()).open(QIODevice::WriteOnly);
    info(QStringLiteral("successfully opened"));
    return true;
}

void CoreDatabase::startStoreCheck(const QString& storeFile)
{
    m_storeCheck = std::make_unique<store::StoreCheck>(storeFile, [self = QPointer<CoreDatabase>(this), guard = m_writeGuard](bool passed, const foundation::Error& findings) {
        if (passed)
            return;
        // Refused at once, on this thread: no write slips in before this object hears of it.
        // A check that could not run (the file went, say) tells of no damage: the writes meet
        // whatever keeps them from the file and tell of that.
        const store::sqlite::FileTrouble trouble = store::sqlite::fileTroubleOf(findings);
        const bool damage = trouble == store::sqlite::FileTrouble::Damaged || trouble == store::sqlite::FileTrouble::NotADatabase;
        if (damage)
            guard->refuse(findings);
        QMetaObject::invokeMethod(
            self.data(), [self, findings, damage] {
                if (self)
                    self->storeCheckEnded(findings, damage);
            },
            Qt::QueuedConnection);
    });
}

void CoreDatabase::storeCheckEnded(const foundation::Error& findings, bool damage)
{
    if (!opened())
        return;
    if (damage)
        noteTrouble(findings, QStringLiteral("the check of the store failed"));
    else
        error(QStringLiteral("the check of the store could not run: %@"), findings);
}

void CoreDatabase::stopStoreCheck()
{
    // Ends a check that still runs.
    m_storeCheck.reset();
}

bool CoreDatabase::isCheckingStore() const
{
    return m_storeCheck && !m_storeCheck->isFinished();
}

bool CoreDatabase::close(foundation::Error*, bool forced)
{
    if (!opened()) {
        error(QStringLiteral("cannot close database because it isn't opened"));
        return false;
    }
    info(forced ? QStringLiteral("closing (forced) ...") : QStringLiteral("closing ..."));
    m_context->processPendingChanges();
    const bool removed = removeAllPersistentStoresFromCoordinator(*m_coordinator);
    if (!forced && !removed)
        return false;
    stopStoreCheck();
    m_context.reset();
    m_store = nullptr;
    m_coordinator.reset();
    // A damaged store is checked again at the next opening, and refused there.
    if (m_trouble != Trouble::Damaged && !(m_writeGuard && m_writeGuard->isRefusing()))
        QFile::remove(openMarker());
    info(QStringLiteral("successfully closed"));
    return true;
}

bool CoreDatabase::removeAllPersistentStoresFromCoordinator(store::Coordinator& coordinator)
{
    const QList<store::SqliteStore*> stores = coordinator.stores();
    for (store::SqliteStore* store : stores) {
        try {
            foundation::Error error;
            // Removing closes the store's connection at once, so the file is let go.
            if (!coordinator.removeStore(store, &error)) {
                classLogger().error(QStringLiteral("error removing the persistent store from store coordinator: %@"), error);
                return false;
            }
        } catch (const foundation::Exception& exception) {
            classLogger().error(QStringLiteral("exception removing persistant stored: %@"), exception.description());
            return false;
        }
    }
    return true;
}

bool CoreDatabase::closeAndDelete()
{
    info(QStringLiteral("closing and deleting ..."));
    if (opened() && !close(nullptr, true)) {
        error(QStringLiteral("unable to close database"));
        return false;
    }
    QDir directory(m_path);
    if (directory.exists()) {
        info(QStringLiteral("deleting ..."));
        if (!directory.removeRecursively()) {
            error(QStringLiteral("unable to delete the directory at path '%@'"), m_path);
            return false;
        }
    }
    info(QStringLiteral("successfully deleted"));
    return true;
}

std::unique_ptr<store::Context> CoreDatabase::createNewContext()
{
    if (!m_coordinator)
        return nullptr;
    auto context = std::make_unique<store::Context>(m_coordinator);
    context->setStalenessInterval(10.0);
    m_additionalContexts.removeIf([](const QPointer<store::Context>& c) { return c.isNull(); });
    m_additionalContexts.append(context.get());
    return context;
}

QString CoreDatabase::dataPathForObject(store::ManagedObject* object)
{
    if (object && object->objectID().isTemporary()) {
        if (!object->managedObjectContext()->obtainPermanentIDs({object})) {
            error(QStringLiteral("unable to obtainPermanentIDsForObjects"));
            return {};
        }
        if (object->objectID().isTemporary()) {
            error(QStringLiteral("diary id is still temprary"));
            return {};
        }
    }
    const QString folder = QDir(m_path).filePath(dataFolderName);
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        error(QStringLiteral("unable to create directory at path '%@'"), folder);
        return {};
    }
    return folder;
}

bool CoreDatabase::canWriteStore(const QString& storeFile) const
{
    // Tried rather than read from the permissions: a read-only file system, or rights granted
    // otherwise, say no more than an attempt does. Saving writes the file and a journal beside it.
    QFile file(storeFile);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.close();
    QTemporaryFile probe(QDir(m_path).filePath(QStringLiteral(".write-check-XXXXXX")));
    return probe.open();
}

QString CoreDatabase::storeFileProblem(const QString& storeFile, const foundation::Error& error, const QString& fallback)
{
    QString key = fallback;
    if (!QFileInfo::exists(storeFile)) {
        key = QStringLiteral("StoreFileMissing");
    } else {
        switch (store::sqlite::fileTroubleOf(error)) {
        case store::sqlite::FileTrouble::Damaged: key = QStringLiteral("StoreFileDamaged"); break;
        case store::sqlite::FileTrouble::NotADatabase: key = QStringLiteral("StoreFileNotADiary"); break;
        case store::sqlite::FileTrouble::ReadOnly: key = QStringLiteral("StoreFileReadOnly"); break;
        case store::sqlite::FileTrouble::Full: key = QStringLiteral("StoreFileFull"); break;
        case store::sqlite::FileTrouble::None: break;
        }
    }
    return foundation::format(LocalizationAdditions::localizedStringForKey<CoreDatabase>(key), QDir::toNativeSeparators(storeFile));
}

CoreDatabase::Trouble CoreDatabase::troubleOf(const foundation::Error& error)
{
    switch (store::sqlite::fileTroubleOf(error)) {
    case store::sqlite::FileTrouble::None: return Trouble::None;
    case store::sqlite::FileTrouble::Full: return Trouble::Full;
    case store::sqlite::FileTrouble::ReadOnly: return Trouble::ReadOnly;
    case store::sqlite::FileTrouble::Damaged:
    case store::sqlite::FileTrouble::NotADatabase: return Trouble::Damaged;
    }
    return Trouble::None;
}

void CoreDatabase::noteTrouble(const foundation::Error& error, const QString& what)
{
    const Trouble found = troubleOf(error);
    // A lasting trouble outweighs a passing one (damage outweighs a file that cannot be written,
    // which outweighs a full disk); each is told once, a full disk once until it has room again.
    if (found <= m_trouble)
        return;
    m_trouble = found;
    // Writing on into a damaged file could spread the damage: nothing more is written to it.
    if (found == Trouble::Damaged && m_writeGuard)
        m_writeGuard->refuse(error);
    this->error(QStringLiteral("%@: %@"), what, storeFileProblem(storeFile(), error, QStringLiteral("StoreFileDamaged")));
    Q_EMIT troubleFound(found, error);
}

void CoreDatabase::noteRecovery()
{
    if (m_trouble != Trouble::Full)
        return;
    m_trouble = Trouble::None;
    log(QStringLiteral("the diary is saved again: its disk has room"));
    Q_EMIT troubleEnded(Trouble::Full);
}

std::optional<QVariantMap> CoreDatabase::metadataForStoreAtURL(const QString& storeFile, foundation::Error* error)
{
    const QString journal = storeFile + QStringLiteral("-journal");
    UsageTracking& tracker = UsageTracking::sharedTracker();
    if (QFileInfo::exists(journal)) {
        tracker.info(QStringLiteral("journal already exists"));
        sqlite3* db = nullptr;
        const int opened = sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (opened != SQLITE_OK) {
            const QString text = foundation::format(QStringLiteral("Unable to open Database with SQLite (code %d)"), opened);
            sqlite3_close(db);
            tracker.info(text);
            classLogger().error(QStringLiteral("%@"), text);
            if (error)
                *error = foundation::Error(QStringLiteral("SQLITE"), opened, {{foundation::ErrorKey::LocalizedDescription, text}});
            return std::nullopt;
        }
        // Reading makes SQLite roll the left-over journal back first.
        char* message = nullptr;
        const int selected = sqlite3_exec(db, "SELECT * FROM Z_METADATA;", nullptr, nullptr, &message);
        if (selected != SQLITE_OK)
            classLogger().log(QStringLiteral("dummy select failed with code %d"), selected);
        if (message) {
            const QString said = foundation::format(QStringLiteral("dummy select says '%s'"), message);
            classLogger().log(QStringLiteral("%@"), said);
            tracker.info(said);
            sqlite3_free(message);
        }
        sqlite3_close(db);
        if (QFileInfo::exists(journal)) {
            tracker.info(QStringLiteral("journal file still exists"));
            classLogger().error(QStringLiteral("journal file still exists"));
        }
    }
    return store::SqliteStore::readMetadata(storeFile, error);
}
