#include "DaemonDataCollector.h"

#include "DaemonDataCollectorManager.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ExceptionAdditions.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"

DaemonDataCollector::DaemonDataCollector(QObject* parent)
    : QObject(parent)
{
}

DaemonDataCollector::~DaemonDataCollector() = default;

bool DaemonDataCollector::initWithElementInfo(ElementInfo* elementInfo)
{
    if (!initWithConfiguration(elementInfo ? elementInfo->configuration() : nullptr))
        return false;
    m_elementInfo = elementInfo;
    return true;
}

bool DaemonDataCollector::initWithConfiguration(ConfigurationNode* configuration)
{
    m_configuration = configuration;
    m_started = false;
    m_updatingDatabase = false;
    return true;
}

DaemonDataCollectorManager* DaemonDataCollector::manager() const
{
    return m_manager;
}

void DaemonDataCollector::setManager(DaemonDataCollectorManager* manager)
{
    m_manager = manager;
}

void DaemonDataCollector::start()
{
    m_started = true;
}

void DaemonDataCollector::stop()
{
    m_started = false;
    if (m_updatingDatabase || m_tempContext) {
        error(QStringLiteral("there is still a database context -> that's illegal"));
        if (m_tempContext && m_tempContext->hasChanges())
            ElementFileRemoval::rollBack(*m_tempContext);
        forgetTransaction();
    }
}

Diary* DaemonDataCollector::beginUpdatingDatabase()
{
    if (m_updatingDatabase)
        throwError(QStringLiteral("'beginUpdatingDatabase' called twice"));
    if (!m_manager)
        throwError(QStringLiteral("'beginUpdatingDatabase' has no manager to get a diary object"));
    if (m_tempDiary) {
        error(QStringLiteral("there is already a diary object -> invalid call flow"));
        m_tempDiary = nullptr;
    }
    if (m_tempContext) {
        error(QStringLiteral("there is already a context object -> invalid call flow"));
        m_tempContext = nullptr;
    }
    Diary* diary = m_manager->diaryForMakingChanges();
    if (!diary)
        throwError(QStringLiteral("'beginUpdatingDatabase' manager didn't return a diary object"));
    store::Context* context = diary->managedObjectContext();
    if (!context)
        throwError(QStringLiteral("'beginUpdatingDatabase' manager didn't return a diary object"));
    // Saved first, so that a rollback of this transaction drops only the collector's changes.
    // When they cannot be saved they stay as they are (the user's text among them): the batch
    // waits for a turn at which the store takes writes again.
    if (context->hasChanges()) {
        info(QStringLiteral("there are unsaved changes -> save it before begin updating the database"));
        if (!ContextAdditions::save(*context)) {
            error(QStringLiteral("error saving the pending changes -> this batch waits for the next turn"));
            return nullptr;
        }
    }
    log(QStringLiteral("begin updating ..."));
    m_tempContext = context;
    m_tempDiary = diary;
    m_updatingDatabase = true;
    m_releaseScope = std::make_unique<store::ReleaseScope>(context);
    return diary;
}

bool DaemonDataCollector::endUpdatingDatabase()
{
    bool saved = true;
    closeTransaction(QStringLiteral("end updating and save changes"), QStringLiteral("end updating without any changes"), true, &saved);
    return saved;
}

void DaemonDataCollector::cancelUpdatingDatabase()
{
    closeTransaction(QStringLiteral("cancel updating and rollback changes"), QStringLiteral("cancel updating without any changes"), false, nullptr);
}

void DaemonDataCollector::closeTransaction(const QString& changesMessage, const QString& noChangesMessage, bool save, bool* saved)
{
    if (!m_updatingDatabase)
        throwError(QStringLiteral("'endUpdatingDatabase' or 'cancelUpdatingDatabase' called twice"));
    store::Context* context = m_tempContext;
    // Ends once the changes are saved or rolled back, and their notifications were sent.
    const std::unique_ptr<store::ReleaseScope> scope = std::move(m_releaseScope);
    forgetTransaction();
    if (!context || !context->hasChanges()) {
        log(noChangesMessage);
        return;
    }
    log(changesMessage);
    if (!save) {
        ElementFileRemoval::rollBack(*context);
        return;
    }
    if (!ContextAdditions::save(*context)) {
        log(QStringLiteral("error saving changes -> rollback"));
        ElementFileRemoval::rollBack(*context);
        *saved = false;
    }
}

void DaemonDataCollector::forgetTransaction()
{
    m_tempContext = nullptr;
    m_tempDiary = nullptr;
    m_updatingDatabase = false;
    m_releaseScope.reset();
}

QDateTime DaemonDataCollector::earliestDate()
{
    return DateAdditions::dateWithYear(2009, 1, 1);
}

bool DaemonDataCollector::isDateAcceptable(const QDateTime& date) const
{
    if (date.isValid() && date >= earliestDate())
        return true;
    error(QStringLiteral("the date %@ is before %@ -> that is not possible!!"), date, earliestDate());
    return false;
}

bool DaemonDataCollector::updateDatabase(const std::function<bool(Diary& diary)>& writes,
                                         const std::function<void(const std::exception& raised)>& failed)
{
    Diary* diary = beginUpdatingDatabase();
    if (!diary)
        return false;
    try {
        if (writes(*diary))
            return endUpdatingDatabase();
    } catch (const std::exception& exception) {
        failed(exception);
    }
    cancelUpdatingDatabase();
    return false;
}

void DaemonDataCollector::menuBarMessage(const QString&, const QVariant&)
{
    error(QStringLiteral("not implemented"));
}

void DaemonDataCollector::dispose()
{
    m_configuration.clear();
}

QString DaemonDataCollector::description() const
{
    const QString base = LoggingAdditions::description();
    return m_elementInfo ? QStringLiteral("%1(%2)").arg(base, m_elementInfo->id()) : base;
}

QString describeCaughtException(const std::exception& exception, bool withCallStack)
{
    if (const auto* platformException = dynamic_cast<const foundation::Exception*>(&exception))
        return withCallStack ? ExceptionAdditions::descriptionWithCallStack(*platformException) : platformException->description();
    return QString::fromLocal8Bit(exception.what());
}
