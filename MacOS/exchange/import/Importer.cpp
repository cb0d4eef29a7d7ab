#include "Importer.h"

#include "ImportErrors.h"

#include "MacOS/exchange/archive/ArchiveDayDocument.h"
#include "MacOS/exchange/archive/ArchivePackage.h"
#include "MacOS/exchange/archive/PerKindRun.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "platform/foundation/Exception.h"
#include "platform/objectstore/Context.h"

namespace {

using foundation::Error;
namespace ErrorKey = foundation::ErrorKey;

// A day's or an element's failure as the solving sheet reads it.
Error treeError(const QString& description, const QVariantMap& more)
{
    QVariantMap userInfo = more;
    userInfo.insert(ErrorKey::LocalizedDescription, description);
    return ErrorAdditions::errorWithUserInfo(userInfo);
}

QVariant errorValue(const Error& error)
{
    return QVariant::fromValue(error);
}

} // namespace

Importer::Importer(Diary* diary, ImportStream* stream, ImporterDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_diary(diary)
    , m_stream(stream)
    , m_delegate(delegate)
    , m_context(diary ? diary->managedObjectContext() : nullptr)
{
    if (m_stream)
        m_stream->setStreamDelegate(this);
    m_collectExhaustivelyTimeoutTimer.setSingleShot(true);
    connect(&m_collectExhaustivelyTimeoutTimer, &QTimer::timeout, this, &Importer::collectExhaustivelyTimeout);
}

Importer::~Importer()
{
    cancel();
    if (m_stream && m_stream->streamDelegate() == this)
        m_stream->setStreamDelegate(nullptr);
}

QString Importer::description() const
{
    return QStringLiteral("<Importer: %1 of %2 days>").arg(m_numberOfImportedDays).arg(m_totalNumberOfDays);
}

QString Importer::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

void Importer::beginImport()
{
    if (m_importing) {
        log(QStringLiteral("already during import process"));
        return;
    }
    m_importing = true;
    m_opening = true;
    m_numberOfImportedDays = 0;
    m_elementImporters.clear();
    m_stream->open();
}

void Importer::stop()
{
    if (!m_importing)
        return;
    m_collectExhaustivelyTimeoutTimer.stop();
    m_opening = false;
    m_stream->cancel();
    m_importing = false;
    endEachAndForget(m_elementImporters, &ElementImporter::endImport, *this);
}

void Importer::cancel()
{
    stop();
}

void Importer::importStreamOpened(ImportStream& stream, quint64 numberOfDays)
{
    if (!m_importing || !m_opening)
        return;
    m_totalNumberOfDays = numberOfDays;
    m_opening = false;
    stream.read();
}

void Importer::importStreamOpenFailed(ImportStream&, const Error& error)
{
    if (!m_importing)
        return;
    log(QStringLiteral("import stream reported error while opening: %@"), error);
    stop();
    if (m_delegate)
        m_delegate->importerFailed(*this, error);
}

void Importer::importStreamReadFailed(ImportStream&, const Error& error)
{
    if (!m_importing)
        return;
    log(QStringLiteral("import stream reported error while reading: %@"), error);
    stop();
    if (m_delegate)
        m_delegate->importerFailed(*this, error);
}

void Importer::reportProgress(double daysDone, const QDateTime& date)
{
    if (m_delegate && m_totalNumberOfDays > 0)
        m_delegate->importerProceeded(*this, double(float(daysDone) / float(m_totalNumberOfDays)), date);
}

void Importer::importStreamProceeded(ImportStream&, const QDateTime& date, double fraction)
{
    if (m_importing)
        reportProgress(double(m_numberOfImportedDays) + fraction / 2.0, date);
}

void Importer::importStreamReadDay(ImportStream&, const ImportedDayPointer& day)
{
    if (!m_importing || !day)
        return;
    Error failure;
    {
        // What the day reads and makes leaves the context once it is saved: memory grows
        // with one day, not with the archive.
        const store::ReleaseScope scope(m_context);
        failure = importDay(*day);
    }
    if (!failure.isNull()) {
        day->moveFilesBackToTempPath();
        day->setError(failure);
        try {
            if (m_delegate)
                m_delegate->importerEncounteredErrorForDay(*this, day);
        } catch (const foundation::Exception& exception) {
            error(QStringLiteral("exception reporting the failed day %@: %@"), day->date(), exception.description());
        }
    } else {
        day->deleteTempFiles();
    }
    if (!m_importing)
        return;
    ++m_numberOfImportedDays;
    m_collectExhaustivelyTimeoutTimer.start(m_pauseBetweenDays);
}

Error Importer::importDay(ImportedDay& day)
{
    // What was pending before the day is saved first, so that rolling the day back reaches
    // back to here. When that save fails, the pending changes (the user's among them) are
    // kept and the day waits: rolling it back would take them along.
    Error saveError;
    if (!m_context || !ContextAdditions::save(*m_context, &saveError)) {
        return treeError(text("ErrorSavingDatabaseBeforeImportingDay"),
                         {{ErrorKey::UnderlyingError, errorValue(saveError)},
                          {ImportErrors::infoKey, ImportErrors::saveFailedInfo},
                          {ImportErrors::handlerClassNameKey, ImportErrors::saveFailedHandlerClass}});
    }
    const Error& dayError = day.error();
    if (ImportErrors::solution(dayError) == ImportErrors::skipDaySolution)
        return Error();
    Error previous;
    if (!dayError.isNull()) {
        if (ImportErrors::infoText(dayError) != ImportErrors::importDayFailedInfo) {
            return treeError(text("UnableToReadDay"), {{ErrorKey::UnderlyingError, errorValue(dayError)},
                                                       {ImportErrors::handlerClassNameKey, ImportErrors::dayHandlerClass}});
        }
        previous = dayError.errorForKey(ErrorKey::UnderlyingError);
    }
    Error slot = previous;
    Day* databaseDay = nullptr;
    bool merged = false;
    try {
        databaseDay = m_diary->dayWithDate(day.date());
        if (!databaseDay)
            slot = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, QStringLiteral("Unable to get the day.")}});
        else
            merged = importFromImportedDay(day, databaseDay, slot);
    } catch (const foundation::Exception& exception) {
        slot = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, exception.description()},
                                                  {ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}});
    }
    if (!merged) {
        m_context->rollback();
        return treeError(text("UnableToImportDay"), {{ErrorKey::UnderlyingError, errorValue(slot)},
                                                     {ImportErrors::infoKey, ImportErrors::importDayFailedInfo},
                                                     {ImportErrors::handlerClassNameKey, ImportErrors::dayHandlerClass}});
    }
    if (databaseDay->useCount() == 0)
        databaseDay->deleteSelfOrElementsIfEmpty();
    if (!ContextAdditions::save(*m_context, &saveError)) {
        m_context->rollback();
        return treeError(text("ErrorSavingDatabaseAfterImportingDay"),
                         {{ErrorKey::UnderlyingError, errorValue(saveError)},
                          {ImportErrors::infoKey, ImportErrors::saveFailedInfo},
                          {ImportErrors::handlerClassNameKey, ImportErrors::saveFailedHandlerClass}});
    }
    return Error();
}

bool Importer::importFromImportedDay(const ImportedDay& day, Day* databaseDay, Error& slot)
{
    const Error previous = slot;
    const xml::Document* document = day.metadata();
    if (!document) {
        QVariantMap userInfo{{ErrorKey::LocalizedDescription, QStringLiteral("Missing metadata")}};
        if (!previous.isNull())
            userInfo.insert(ErrorKey::UnderlyingError, errorValue(previous));
        slot = ErrorAdditions::errorWithUserInfo(userInfo);
        return false;
    }
    const QList<xml::Element> nodes = ArchiveDayDocument::elementNodes(*document);
    if (nodes.size() > ArchivePackage::maximumElementNodesPerDay) {
        slot = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, text("InvalidFormat")},
                                                  {ErrorKey::LocalizedFailureReason, QStringLiteral("The day holds %1 elements.").arg(nodes.size())}});
        return false;
    }

    QHash<QString, Error> previousElementErrors;
    if (ImportErrors::infoText(previous) == ImportErrors::importersFailedInfo) {
        for (const Error& elementError : previous.errorsForKey(ErrorAdditions::underlyingErrorsKey))
            previousElementErrors.insert(ImportErrors::infoText(elementError), elementError);
    }

    const double imported = double(m_numberOfImportedDays);
    QList<Error> elementErrors;
    for (qsizetype index = 0; index < nodes.size(); ++index) {
        reportProgress(imported + 0.5 + (double(index) / double(nodes.size())) / 2.0, day.date());
        const xml::Element& node = nodes.at(index);
        const std::optional<QString> id = node.attribute(ArchivePackage::idAttribute);
        if (!id) {
            slot = ErrorAdditions::errorWithUserInfo({{ErrorKey::LocalizedDescription, text("InvalidFormat")}});
            return false;
        }
        const Error previousElementError = previousElementErrors.value(*id);
        if (ImportErrors::solution(previousElementError) == ImportErrors::skipElementSolution)
            continue;
        Error lookupError;
        ElementImporter* importer = importerForElementID(*id, &lookupError);
        if (!importer) {
            elementErrors.append(elementError(*id, nullptr, {{ErrorKey::LocalizedFailureReason, lookupError.localizedDescription()},
                                                              {ErrorKey::UnderlyingError, errorValue(lookupError)}}));
            continue;
        }
        Error importerSlot = previousElementError.errorForKey(ErrorKey::UnderlyingError);
        try {
            if (!importer->importElement(node, databaseDay, day.files(), &importerSlot))
                elementErrors.append(elementError(*id, importer, {{ErrorKey::UnderlyingError, errorValue(importerSlot)}}));
        } catch (const foundation::Exception& exception) {
            const Error caught = elementError(*id, importer, {{ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}});
            ErrorAdditions::logRecursiveDescriptionForObject(caught, *this);
            elementErrors.append(caught);
        }
    }
    if (!elementErrors.isEmpty()) {
        const QString description = foundation::format(text("FailedToImportElements"), qint64(elementErrors.size()));
        slot = treeError(description, {{ImportErrors::infoKey, ImportErrors::importersFailedInfo},
                                       {ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue(elementErrors)}});
        return false;
    }
    reportProgress(imported + 1.0, day.date());
    return true;
}

Error Importer::elementError(const QString& id, const ElementImporter* importer, const QVariantMap& cause) const
{
    QString title = QStringLiteral("Unknown");
    if (importer && importer->elementInfo())
        title = importer->elementInfo()->title();
    else if (const ElementInfo* info = ElementInfo::elementInfoForElementId(id))
        title = info->title();
    QVariantMap userInfo = cause;
    userInfo.insert(ImportErrors::infoKey, id);
    userInfo.insert(ImportErrors::handlerClassNameKey, ImportErrors::elementHandlerClass);
    return treeError(foundation::format(text("ElementImporterError"), title), userInfo);
}

ElementImporter* Importer::importerForElementID(const QString& id, Error* error)
{
    if (const auto made = m_elementImporters.find(id); made != m_elementImporters.end())
        return made->second.get();
    ElementInfo* info = ElementInfo::elementInfoForElementId(id);
    if (!info) {
        log(QStringLiteral("unable to get ElementInfo for ID '%@'"), id);
        *error = ErrorAdditions::errorWithDescription(text("InvalidFormat"), 0,
                                                      {{ErrorKey::LocalizedFailureReason, foundation::format(QStringLiteral("Unknown element type: %@"), id)}});
        return nullptr;
    }
    if (!info->importerClass()) {
        log(QStringLiteral("no importer class for element type '%@'"), id);
        *error = ErrorAdditions::errorWithDescription(foundation::format(QStringLiteral("There is no importer for '%@'."), info->title()));
        return nullptr;
    }
    std::unique_ptr<ElementImporter> importer = ElementImporter::make(info->importerClass(), info, m_diary);
    if (!importer) {
        log(QStringLiteral("unable to create importer instance for element type '%@'"), id);
        *error = ErrorAdditions::errorWithDescription(foundation::format(QStringLiteral("Unable to create importer for '%@'."), info->title()));
        return nullptr;
    }
    try {
        importer->beginImport();
    } catch (const foundation::Exception& exception) {
        log(QStringLiteral("exception calling 'beginImport' on the element importer: %@"), exception.description());
        *error = ErrorAdditions::errorWithDescription(foundation::format(QStringLiteral("Unable to start importer for '%@'."), info->title()));
        return nullptr;
    }
    ElementImporter* kept = importer.get();
    m_elementImporters[id] = std::move(importer);
    return kept;
}

void Importer::collectExhaustivelyTimeout()
{
    if (!m_importing)
        return;
    if (m_numberOfImportedDays < m_totalNumberOfDays) {
        m_stream->read();
        return;
    }
    stop();
    if (m_delegate)
        m_delegate->importerCompleted(*this);
}
