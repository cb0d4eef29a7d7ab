#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "Core/store/CoreDatabaseDelegate.h"
#include "platform/foundation/Disposable.h"
#include "platform/foundation/Error.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ConfigurationNode;
class DatabaseTrashDetector;
class DeletedStoreRemoval;
class Diary;
class DiaryDatabaseAutosaver;
class ElementInfo;
class FileDeletionTracker;
class UndoController;

namespace store {
class Context;
}
namespace sys {
class ExclusiveFileLock;
}

// Loads the diary store and owns the services that live exactly as long as it is loaded: the
// trash detector, the diary, the file-deletion tracker, the search engine, the autosaver and
// the undo controller. It holds the store's lock while loaded, so that no other process can
// hold the same store. Both programs use it. Main thread only.
class DiaryDatabaseController : public QObject, public LoggingAdditions, public CoreDatabaseDelegate, public foundation::Disposable {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("AppDatabase");
    static inline const QString lastDeleteLeakedFilesDateKey = QStringLiteral("LastDeleteLeakedFilesDate");
    static inline const QString lastCollectLeakedObjectsDateKey = QStringLiteral("LastCollectLeakedObjectsDate");
    static inline const QString databaseFolderName = QStringLiteral("Database.noindex");
    static inline const QString passwordHashKey = QStringLiteral("PasswordHash");

    // What the store's metadata says about a password.
    enum class PasswordProtection { Unprotected, Protected, Unknown };

    explicit DiaryDatabaseController(QObject* parent = nullptr);
    ~DiaryDatabaseController() override;

    // The store directory: "Database.noindex" in the support folder.
    static QString databasePath();
    // Whether another holder has the store's lock: a load would be refused now.
    static bool isHeldElsewhere();

    // Loads the store and builds its services; `created` tells whether the store was made by
    // this load.
    bool loadDatabase(bool* created = nullptr, foundation::Error* error = nullptr);
    // Disposes the services and closes the store. It does not save: callers save first.
    void unloadDatabase();
    // Deletes the store directory while nothing holds it: it is gone from its place at once,
    // and its files are removed on a thread of their own.
    bool deleteDatabase();
    DeletedStoreRemoval* deletedStoreRemoval() const { return m_deletedStores.get(); }

    // The opening reports of the store: a report with a text becomes the progress title.
    void database(CoreDatabase* database, const QString& openingOperation, std::optional<double> progress) override;

    Diary* diary() const { return m_diary; }
    // The store's search engine, when this program has one.
    QObject* searchEngine() const { return m_searchEngine.get(); }
    UndoController* undoController() const { return m_undoController.get(); }
    bool loaded() const { return m_loaded; }
    CoreDatabase* coreDatabase() const { return m_database.get(); }
    // The store's one context; none while unloaded.
    store::Context* context() const;
    DatabaseTrashDetector* trashDetector() const { return m_trashDetector.get(); }
    DiaryDatabaseAutosaver* autosaver() const { return m_autosaver.get(); }
    FileDeletionTracker* fileDeletionTracker() const { return m_fileDeletion.get(); }
    ConfigurationNode* configuration() const { return m_configuration.get(); }

    // What keeps the loaded store from being saved into (see CoreDatabase::trouble).
    CoreDatabase::Trouble storeTrouble() const;
    // What the user is told of the trouble: a message and an informative text naming the file.
    std::pair<QString, QString> troubleTexts(CoreDatabase::Trouble trouble) const;

    // Whether a sweep whose last run is stored as the value is due again.
    static bool isSweepDue(const QVariant& lastSweep);

    // The store password (DiaryDatabaseControllerPassword.cpp). A password is never logged.
    std::optional<QVariantMap> readDatabaseStoreMetadata(foundation::Error* error = nullptr);
    bool writeDatabaseStoreMetadata(const QVariantMap& metadata);
    PasswordProtection passwordProtection();
    // A store whose metadata cannot be read counts as protected here.
    bool isPasswordProtected();
    bool testStorePassword(const QString& password);
    // A null password removes the password.
    bool setStorePassword(const QString& password);
    bool removeStorePassword();

    // The default content of a new store (DiaryDatabaseControllerDefaultContent.cpp); nothing
    // is saved.
    void createDefaultDiagrams();
    // The default diagram of one kind, as when the kind joins the page layout; nothing without a
    // diary or a creator of the kind in this program.
    static void createDefaultDiagramsOfKind(const ElementInfo& info, Diary* diary);
    void createDefaultSearches();
    void createDefaultBookmarks();

    // What the user's own address-book card tells of them, for the new diary's personal
    // searches; none when it tells nothing.
    struct OwnCardFacts {
        std::optional<QString> city;
        std::optional<QString> lastName;
    };
    using OwnCardLookup = std::function<OwnCardFacts()>;
    // The program that reads the address book says how; without a lookup the card is unknown.
    static void setOwnCardLookup(OwnCardLookup lookup);

    // Unloads and lets go of the node.
    void dispose() override;

    QString description() const override;

    // Asked before a save that must not miss anything (the user quits): every editor stores
    // what it still holds into the store's context, at once.
    static inline const QString storePendingEditsNotificationName = QStringLiteral("DiaryNotificationName_StorePendingEdits");
    void storePendingEdits();

Q_SIGNALS:
    // A save failed because the loaded store's file is damaged or cannot be written, or because
    // its disk is full.
    void storeTroubleFound(CoreDatabase::Trouble trouble);
    // A save succeeded again after the disk was full.
    void storeTroubleEnded(CoreDatabase::Trouble trouble);

private:
    bool load(bool* created, foundation::Error* error);
    void buildServices();
    void runDueSweeps();
    bool fail(const QString& description, const foundation::Error& underlying, foundation::Error* error);
    // Runs the work while this controller holds the store's lock, taking it for the work when
    // unloaded; a lock held elsewhere is logged with the refusal and the work does not run.
    bool withStoreLock(const std::function<bool()>& work, const QString& refusal);

    std::unique_ptr<ConfigurationNode> m_configuration;
    std::unique_ptr<sys::ExclusiveFileLock> m_storeLock;
    std::unique_ptr<CoreDatabase> m_database;
    std::unique_ptr<DatabaseTrashDetector> m_trashDetector;
    Diary* m_diary = nullptr;
    std::unique_ptr<FileDeletionTracker> m_fileDeletion;
    std::unique_ptr<QObject> m_searchEngine;
    std::unique_ptr<DiaryDatabaseAutosaver> m_autosaver;
    std::unique_ptr<UndoController> m_undoController;
    bool m_loaded = false;
    std::unique_ptr<DeletedStoreRemoval> m_deletedStores;
};
