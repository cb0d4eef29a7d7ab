#include "DiaryDatabaseController.h"

#include "DatabaseLeakedObjectCollector.h"
#include "DatabaseTrashDetector.h"
#include "DeletedStoreRemoval.h"
#include "DiaryDatabaseAutosaver.h"
#include "FileDeletionTracker.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/CoreDatabase.h"
#include "Core/store/DatabaseModelInfo.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "MacOS/shell/progress/ProgressLevel.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/ExclusiveFileLock.h"

#include <QDir>
#include <QFileInfo>

DiaryDatabaseController::DiaryDatabaseController(QObject* parent)
    : QObject(parent)
    , m_configuration(std::make_unique<ConfigurationNode>(configurationKey))
    , m_deletedStores(std::make_unique<DeletedStoreRemoval>(ApplicationSupportDirectory::path()))
{
}

DiaryDatabaseController::~DiaryDatabaseController()
{
    dispose();
}

void DiaryDatabaseController::dispose()
{
    if (m_loaded || m_database)
        unloadDatabase();
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
}

QString DiaryDatabaseController::description() const
{
    return foundation::format(QStringLiteral("%@: %@"), LoggingAdditions::description(), m_loaded ? QStringLiteral("loaded") : QStringLiteral("unloaded"));
}

QString DiaryDatabaseController::databasePath()
{
    return QDir(ApplicationSupportDirectory::path()).filePath(databaseFolderName);
}

CoreDatabase::Trouble DiaryDatabaseController::storeTrouble() const
{
    return m_database && m_loaded ? m_database->trouble() : CoreDatabase::Trouble::None;
}

std::pair<QString, QString> DiaryDatabaseController::troubleTexts(CoreDatabase::Trouble trouble) const
{
    QString kind = QStringLiteral("StoreReadOnly");
    if (trouble == CoreDatabase::Trouble::Damaged)
        kind = QStringLiteral("StoreDamaged");
    else if (trouble == CoreDatabase::Trouble::Full)
        kind = QStringLiteral("StoreFull");
    const QString file = QDir::toNativeSeparators(CoreDatabase::storeURLForDirectoryPath(databasePath()));
    return {LocalizationAdditions::localizedStringForKey(this, kind + QStringLiteral("Message")),
            foundation::format(LocalizationAdditions::localizedStringForKey(this, kind + QStringLiteral("Information")), file)};
}

void DiaryDatabaseController::storePendingEdits()
{
    foundation::NotificationCenter::defaultCenter().post(storePendingEditsNotificationName, this);
}

bool DiaryDatabaseController::isHeldElsewhere()
{
    const QString lockPath = CoreDatabase::lockURLForDirectoryPath(databasePath());
    if (!QFileInfo::exists(lockPath))
        return false;
    sys::ExclusiveFileLock probe(lockPath);
    return !probe.tryLock();
}

store::Context* DiaryDatabaseController::context() const
{
    return m_database ? m_database->context() : nullptr;
}

bool DiaryDatabaseController::isSweepDue(const QVariant& lastSweep)
{
    if (lastSweep.typeId() != QMetaType::QDateTime || !lastSweep.toDateTime().isValid())
        return true;
    return lastSweep.toDateTime() < DateAdditions::dateWithYear(2010, 2, 1);
}

bool DiaryDatabaseController::fail(const QString& description, const foundation::Error& underlying, foundation::Error* error)
{
    QVariantMap userInfo{{foundation::ErrorKey::LocalizedDescription, description}};
    if (!underlying.isNull())
        userInfo.insert(foundation::ErrorKey::UnderlyingError, QVariant::fromValue(underlying));
    ErrorAdditions::deliver(ErrorAdditions::errorWithUserInfo(userInfo), error, *this);
    return false;
}

bool DiaryDatabaseController::loadDatabase(bool* created, foundation::Error* error)
{
    if (error)
        *error = foundation::Error();
    if (m_loaded)
        return fail(QStringLiteral("database is already loaded"), {}, error);

    ProgressLevel level(2);
    try {
        load(created, error);
    } catch (const foundation::Exception& exception) {
        ErrorAdditions::deliver(
            ErrorAdditions::errorWithUserInfo({{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Unexpected exception while loading database.")},
                                               {ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}}),
            error, *this);
    } catch (...) {
        if (!m_loaded)
            unloadDatabase();
        throw;
    }
    if (!m_loaded)
        unloadDatabase();
    return m_loaded;
}

bool DiaryDatabaseController::load(bool* created, foundation::Error* error)
{
    const QString path = databasePath();
    // New until its store file exists: a folder that a failed first open left with nothing but
    // the lock file still gets the default content of a new diary.
    if (created)
        *created = !QFileInfo::exists(CoreDatabase::storeURLForDirectoryPath(path));

    // One holder at a time: the lock lives in the store directory and goes with the process.
    QDir().mkpath(path);
    m_storeLock = std::make_unique<sys::ExclusiveFileLock>(CoreDatabase::lockURLForDirectoryPath(path));
    QString lockError;
    if (!m_storeLock->tryLock(&lockError)) {
        m_storeLock.reset();
        return fail(QStringLiteral("The diary is in use by another program."),
                    foundation::Error(QStringLiteral("Lorvendale"), 0, {{foundation::ErrorKey::LocalizedDescription, lockError}}), error);
    }

    m_database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), path);
    m_database->setDelegate(this);
    connect(m_database.get(), &CoreDatabase::troubleFound, this, &DiaryDatabaseController::storeTroubleFound);
    connect(m_database.get(), &CoreDatabase::troubleEnded, this, &DiaryDatabaseController::storeTroubleEnded);
    foundation::Error openError;
    if (!m_database->open(&openError))
        return fail(QStringLiteral("Unable to open database core."), openError, error);
    ProgressIndicator::sharedIndicator().step();

    m_trashDetector = std::make_unique<DatabaseTrashDetector>(path);
    m_diary = DiarySelector::selectDiaryInContext(m_database->context());
    if (m_diary)
        m_diary->setDataPath(m_database->dataPathForObject(m_diary));
    if (!m_diary || m_diary->dataPath().isEmpty()) {
        // A store that cannot give its diary may be damaged: then that is what the user hears.
        foundation::Error damage;
        if (!m_database->waitForStoreCheck(&damage))
            return fail(QStringLiteral("Unable to open database core."), damage, error);
        return fail(QStringLiteral("Unable to get path for internal database files."), {}, error);
    }

    m_fileDeletion = std::make_unique<FileDeletionTracker>(m_diary);
    runDueSweeps();
    buildServices();

    ProgressIndicator::sharedIndicator().step();
    m_loaded = true;
    // What an earlier deletion could not finish before its program ended.
    m_deletedStores->start();
    return true;
}

void DiaryDatabaseController::runDueSweeps()
{
    if (isSweepDue(m_configuration->value(lastDeleteLeakedFilesDateKey))) {
        m_fileDeletion->deleteLeakedFiles();
        m_configuration->setValue(DateAdditions::currentDiaryDate(), lastDeleteLeakedFilesDateKey);
    }
    if (isSweepDue(m_configuration->value(lastCollectLeakedObjectsDateKey))) {
        auto collector = std::make_unique<DatabaseLeakedObjectCollector>(m_database->context());
        collector->collect();
        DisposeCenter::sharedCenter().disposeRef(&collector);
        m_configuration->setValue(DateAdditions::currentDiaryDate(), lastCollectLeakedObjectsDateKey);
    }
}

void DiaryDatabaseController::buildServices()
{
    if (ProgramClass::Instance<StoreSearchEngine> search = ProgramClass::newInstanceOf<StoreSearchEngine>(NeighbourClass::searchEngine)) {
        m_searchEngine = std::move(search.object);
        if (!search.offered->initWithPath(databasePath(), m_database->context()))
            throwError(QStringLiteral("unable to start the search engine"));
    }
    m_autosaver = std::make_unique<DiaryDatabaseAutosaver>(m_database->context());
    m_undoController = std::make_unique<UndoController>();
    m_undoController->setDiary(m_diary);
    m_diary->setUndoController(m_undoController.get());
}

void DiaryDatabaseController::unloadDatabase()
{
    DisposeCenter& center = DisposeCenter::sharedCenter();
    try {
        center.disposeRef(&m_trashDetector);
        if (m_diary)
            m_diary->setUndoController(nullptr);
        m_diary = nullptr;
        center.disposeRef(&m_undoController);
        center.disposeRef(&m_autosaver);
        center.disposeRef(&m_searchEngine);
        center.disposeRef(&m_fileDeletion);
        if (m_database && m_database->opened())
            m_database->close(nullptr, true);
        center.disposeRef(&m_database);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error disposing objects: %@"), exception.description());
    }
    // The store is closed (or as closed as it gets): another process may hold it now.
    m_storeLock.reset();
    m_loaded = false;
}

bool DiaryDatabaseController::deleteDatabase()
{
    if (m_loaded) {
        error(QStringLiteral("database could not be deletes while it is loaded"));
        return false;
    }
    const QString path = databasePath();
    if (!QFileInfo::exists(path))
        return true;
    const QString refusal = QStringLiteral("unable to delete database image");
    // Set aside at once and removed meanwhile: a large diary takes a while to remove.
    const bool setAside = withStoreLock(
        [this, &path, &refusal] {
            QString why;
            if (DeletedStoreRemoval::setAside(path, &why))
                return true;
            error(QStringLiteral("%@: %@"), refusal, why);
            return false;
        },
        refusal);
    if (setAside)
        m_deletedStores->start();
    return setAside;
}

bool DiaryDatabaseController::withStoreLock(const std::function<bool()>& work, const QString& refusal)
{
    if (m_storeLock)
        return work();
    sys::ExclusiveFileLock lock(CoreDatabase::lockURLForDirectoryPath(databasePath()));
    QString lockError;
    if (!lock.tryLock(&lockError)) {
        error(QStringLiteral("%@: %@"), refusal, lockError);
        return false;
    }
    return work();
}

void DiaryDatabaseController::database(CoreDatabase* database, const QString& openingOperation, std::optional<double>)
{
    if (database == m_database.get() && !openingOperation.isNull())
        ProgressIndicator::sharedIndicator().setTitle(openingOperation);
}
