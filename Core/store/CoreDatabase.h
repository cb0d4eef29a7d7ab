#pragma once

#include "CoreDatabaseDelegate.h"
#include "DatabaseModelInfo.h"
#include "StoreWriteGuard.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Error.h"
#include "platform/objectstore/Context.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace store {
class StoreCheck;
}

// One store directory: opens its store (creating, rolling back a left-over journal and
// converting older versions first), offers the one context on it, and closes it. The file's
// pages are checked at the opening when the store was not closed the last time it was open
// (a damaged store is refused then), else in the background while it is used; once damage was
// found nothing more is written to the file. It tells when the file turns out damaged or
// cannot be written, and when its disk is full and when it has room again.
class CoreDatabase : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    // What keeps the store file from being saved into, from the passing to the lasting: a full
    // disk ends once there is room, a file that cannot be written or is damaged does not.
    enum class Trouble { None, Full, ReadOnly, Damaged };
    Q_ENUM(Trouble)

    CoreDatabase(std::shared_ptr<DatabaseModelInfo> modelInfo, const QString& path, QObject* parent = nullptr);
    ~CoreDatabase() override;

    bool open(foundation::Error* error = nullptr);
    // Failures are only logged; the out-parameter stays untouched.
    bool close(foundation::Error* error = nullptr, bool forced = false);
    bool closeAndDelete();
    // A further context on the open store; the caller owns it.
    std::unique_ptr<store::Context> createNewContext();
    // The diary's data folder "Diary_62" in the store directory, created when missing.
    QString dataPathForObject(store::ManagedObject* object);

    const std::shared_ptr<DatabaseModelInfo>& databaseModelInfo() const { return m_databaseModelInfo; }
    const QString& path() const { return m_path; }
    store::Context* context() const { return m_context.get(); }
    store::SqliteStore* store() const { return m_store; }
    bool opened() const { return m_context != nullptr; }
    bool migrated() const { return m_migrated; }
    QList<store::Context*> additionalContexts() const;
    // Not owned: the delegate outlives the database or clears itself.
    CoreDatabaseDelegate* delegate() const { return m_delegate; }
    void setDelegate(CoreDatabaseDelegate* delegate) { m_delegate = delegate; }

    // The store file "Store.data" and the lock file "Store.lock" of a store directory.
    static QString storeURLForDirectoryPath(const QString& directory);
    static QString lockURLForDirectoryPath(const QString& directory);
    // The file that lies in the store directory while a program has the store open; found at
    // the opening, it tells of an end without closing.
    static QString openMarkerURLForDirectoryPath(const QString& directory);
    // Rolls back a left-over journal of the store file, then reads its metadata.
    static std::optional<QVariantMap> metadataForStoreAtURL(const QString& storeFile, foundation::Error* error);
    // Why the store file cannot be used, naming it (damaged, not a diary, missing, not
    // writable), as the error says; `fallback` (a strings key) when the error does not say.
    static QString storeFileProblem(const QString& storeFile, const foundation::Error& error, const QString& fallback);

    // The trouble found so far: a file that cannot be written is found at the opening, damage
    // at the opening's check (which refuses the store), at the check while the store is open or
    // at a save that fails for it, a full disk at a save that fails for it, until a save
    // succeeds again.
    Trouble trouble() const { return m_trouble; }
    // What a failed write's error says of the store file.
    static Trouble troubleOf(const foundation::Error& error);
    // The check of the file's pages is still running.
    bool isCheckingStore() const;
    // Waits for a check of the file's pages that still runs; false, with the error with which
    // the opening refuses a damaged store, when it found damage. For whoever meets a store that
    // cannot be read and wants to know why.
    bool waitForStoreCheck(foundation::Error* error = nullptr);
    static inline const QString storeCheckFailedMessage = QStringLiteral("The store did not pass its check.");
    QString storeFile() const { return storeURLForDirectoryPath(m_path); }
    static bool removeAllPersistentStoresFromCoordinator(store::Coordinator& coordinator);

    void informDelegateAboutOpeningOperation(const QString& operation, std::optional<double> progress);

    QString description() const override;

Q_SIGNALS:
    // A save failed because the file is damaged or cannot be written, or its disk is full; once
    // per kind of trouble and once per full disk, on this object's thread.
    void troubleFound(CoreDatabase::Trouble trouble, const foundation::Error& error);
    // A save succeeded after the disk was full: what waited is saved.
    void troubleEnded(CoreDatabase::Trouble trouble);

private:
    bool openStore(foundation::Error* error);
    static foundation::Error openingError(const QString& message, const foundation::Error& underlying, const QString& reason);
    // The error of a store whose check found damage.
    foundation::Error checkFailure(const foundation::Error& findings) const;
    // The reason, when given, names the file and says what is wrong with it.
    bool fail(const QString& message, const foundation::Error& underlying, foundation::Error* error, const QString& reason = {});
    // `what` names the event that met the trouble, for the log.
    void noteTrouble(const foundation::Error& error, const QString& what);
    void noteRecovery();
    bool canWriteStore(const QString& storeFile) const;
    // The system's error `code` (an errno value) about the file at `path`.
    static foundation::Error posixError(int code, const QString& path);
    bool convert(const QString& storedVersion, foundation::Error* error);
    void failureExit();
    void startStoreCheck(const QString& storeFile);
    void storeCheckEnded(const foundation::Error& findings, bool damage);
    void stopStoreCheck();
    QString openMarker() const { return openMarkerURLForDirectoryPath(m_path); }

    std::shared_ptr<DatabaseModelInfo> m_databaseModelInfo;
    QString m_path;
    std::shared_ptr<store::Coordinator> m_coordinator;
    std::unique_ptr<store::Context> m_context;
    store::SqliteStore* m_store = nullptr;
    QList<QPointer<store::Context>> m_additionalContexts;
    bool m_migrated = false;
    CoreDatabaseDelegate* m_delegate = nullptr;
    Trouble m_trouble = Trouble::None;
    std::shared_ptr<StoreWriteGuard> m_writeGuard;
    std::unique_ptr<store::StoreCheck> m_storeCheck;
};
