#include "Exporter.h"

#include "MacOS/exchange/archive/ArchivePackage.h"
#include "MacOS/exchange/archive/PerKindRun.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/registry/ElementInfo.h"
#include "platform/foundation/Exception.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Predicate.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

// Days that write nothing pass without a turn of their own, up to this long.
constexpr qint64 longestLoopMs = 5;

} // namespace

Exporter::Exporter(Diary* diary, ExportStream* stream, ExporterDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_diary(diary)
    , m_stream(stream)
    , m_delegate(delegate)
    , m_context(diary ? diary->managedObjectContext() : nullptr)
{
}

Exporter::~Exporter()
{
    cancel();
}

QString Exporter::description() const
{
    return QStringLiteral("<Exporter: %1 days of %2>").arg(m_completedDayCount).arg(m_totalDayCount);
}

void Exporter::beginExport()
{
    if (m_exporting) {
        log(QStringLiteral("already during export process"));
        return;
    }
    foundation::Error error;
    if (!m_stream || !m_stream->open(&error)) {
        log(QStringLiteral("error opening stream: %@"), error);
        if (m_delegate)
            m_delegate->exporterFailed(*this, error);
        return;
    }
    const auto failStart = [this](const foundation::Error& failure) {
        // The stream made nothing that stays: what it opened goes again.
        m_stream->cancel();
        if (m_delegate)
            m_delegate->exporterFailed(*this, failure);
    };
    std::optional<QList<Day*>> days = fetchDays(&error);
    if (!days) {
        log(QStringLiteral("error fetching days: %@"), error);
        failStart(error);
        return;
    }
    if (!makeElementExporters(&error)) {
        failStart(error);
        return;
    }
    m_exporting = true;
    m_committing = false;
    m_stream->setStreamDelegate(this);
    m_remainingDays = *days;
    m_completedDayCount = 0;
    m_totalDayCount = qint32(days->size());
    nextDay();
}

std::optional<QList<Day*>> Exporter::fetchDays(foundation::Error* error)
{
    QStringList conditions;
    QVariantList arguments;
    if (m_fromDate.isValid()) {
        conditions.append(QStringLiteral("date>=%@"));
        arguments.append(m_fromDate);
    }
    if (m_toDate.isValid()) {
        conditions.append(QStringLiteral("date<=%@"));
        arguments.append(m_toDate);
    }
    if (m_changesSinceDate.isValid())
        log(QStringLiteral("property changesSinceDate not implemented"));
    if (!m_context) {
        *error = ErrorAdditions::errorWithDescription(QStringLiteral("The diary is not loaded."));
        return std::nullopt;
    }
    store::FetchRequest request;
    request.entity = Day::staticEntityClass().entityIn(m_context);
    request.predicate = store::Predicate::parse(conditions.join(QStringLiteral(" AND ")), arguments);
    request.sortDescriptors = {{QStringLiteral("date"), true}};
    request.includesSubentities = false;
    request.returnsObjectsAsFaults = false;
    std::optional<QList<store::ManagedObject*>> objects = m_context->execute(request, error);
    if (!objects)
        return std::nullopt;
    QList<Day*> days;
    days.reserve(objects->size());
    for (store::ManagedObject* object : *objects)
        days.append(static_cast<Day*>(object));
    return days;
}

bool Exporter::makeElementExporters(foundation::Error* error)
{
    m_elementExporters.clear();
    m_chosenEntities.clear();
    for (ElementInfo* info : std::as_const(m_elementInfos)) {
        QString reason;
        try {
            std::unique_ptr<ElementExporter> exporter = ElementExporter::make(info->exporterClass(), info, m_diary);
            if (exporter) {
                exporter->beginExport();
                m_elementExporters[info->id()] = std::move(exporter);
                if (const store::Entity* entity = info->managedObjectClass() ? info->managedObjectClass()->entityIn(m_context) : nullptr)
                    m_chosenEntities.append(entity);
                continue;
            }
            reason = QStringLiteral("There is no exporter for this kind of element.");
        } catch (const foundation::Exception& exception) {
            reason = exception.description();
        }
        log(QStringLiteral("exception creating exporter for element %@: %@"), info->title(), reason);
        releaseElementExporters();
        const QString description = foundation::format(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ErrorWhilePreparingCategory")), info->title());
        *error = ErrorAdditions::errorWithDescription(description, 0, {{foundation::ErrorKey::LocalizedFailureReason, reason}});
        return false;
    }
    return true;
}

void Exporter::nextDay()
{
    m_nextDayScheduled = false;
    QElapsedTimer turn;
    turn.start();
    while (m_exporting) {
        if (m_remainingDays.isEmpty()) {
            m_committing = true;
            m_stream->commit();
            return;
        }
        Day* day = m_remainingDays.takeFirst();
        std::optional<xml::Document> document;
        QList<ExporterFile> files;
        foundation::Error error;
        bool exported = false;
        {
            // What the day's elements read leaves the context after the day: memory grows
            // with one day, not with the diary.
            const store::ReleaseScope scope(m_context);
            exported = exportDay(day, document, files, &error);
        }
        if (!exported) {
            fail(error);
            return;
        }
        m_currentDate = day->date();
        if (document) {
            m_stream->writeDay(m_currentDate, std::move(*document), std::move(files));
            return;
        }
        if (!dayDone())
            return;
        if (turn.elapsed() >= longestLoopMs && !m_remainingDays.isEmpty()) {
            m_nextDayScheduled = true;
            QTimer::singleShot(0, this, [this] {
                if (m_nextDayScheduled)
                    nextDay();
            });
            return;
        }
    }
}

bool Exporter::dayDone()
{
    m_currentDate = QDateTime();
    ++m_completedDayCount;
    const QDateTime next = m_remainingDays.isEmpty() ? QDateTime() : m_remainingDays.first()->date();
    if (m_delegate)
        m_delegate->exporterProceeded(*this, double(float(m_completedDayCount) / float(m_totalDayCount)), next);
    return m_exporting;
}

std::optional<QList<Element*>> Exporter::chosenElementsOfDay(Day* day, foundation::Error* error)
{
    // Only the chosen kinds are read, all in one query: reading all of a day's elements would
    // wake every kind, and each works out whether it is empty, which costs more than the
    // export itself.
    if (m_chosenEntities.isEmpty())
        return QList<Element*>();
    store::FetchRequest request;
    request.entity = Element::staticEntityClass().entityIn(m_context);
    request.onlyEntities = m_chosenEntities;
    request.predicate = store::Predicate::comparison(store::Expression::keyPath(QStringLiteral("day")),
                                                     store::Expression::constant(store::Predicate::objectArgument(day)),
                                                     store::ComparisonOperator::EqualTo);
    const std::optional<QList<store::ManagedObject*>> found = m_context->execute(request, error);
    if (!found)
        return std::nullopt;
    QList<Element*> elements;
    elements.reserve(found->size());
    for (store::ManagedObject* object : *found)
        elements.append(static_cast<Element*>(object));
    return elements;
}

bool Exporter::exportDay(Day* day, std::optional<xml::Document>& document, QList<ExporterFile>& files, foundation::Error* error)
{
    const std::optional<QList<Element*>> elements = chosenElementsOfDay(day, error);
    if (!elements)
        return false;
    if (elements->isEmpty())
        return true;
    xml::Document built = xml::Document::withRoot(ArchivePackage::dayNodeName);
    for (Element* element : *elements) {
        ElementInfo* info = ElementInfo::elementInfoForElementClass(&element->entityClass());
        const auto found = info ? m_elementExporters.find(info->id()) : m_elementExporters.end();
        if (found == m_elementExporters.end())
            continue;
        ElementExporter* exporter = found->second.get();
        xml::Element node = built.root().appendChild(ArchivePackage::elementNodeName);
        node.setAttribute(ArchivePackage::idAttribute, info->id());
        const QString failedText = foundation::format(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ErrorWhileProcessingCategory")), info->title());
        try {
            foundation::Error exporterError;
            if (!exporter->exportElement(element, node, files, &exporterError)) {
                if (exporterError.isNull())
                    exporterError = ErrorAdditions::errorWithDescription(failedText);
                log(QStringLiteral("unable to export element %@: %@"), element->description(), exporterError);
                *error = exporterError;
                return false;
            }
        } catch (const foundation::Exception& exception) {
            log(QStringLiteral("exception exporting element %@ using exporter %@: %@"), element->description(), exporter->description(), exception.description());
            *error = ErrorAdditions::errorWithDescription(failedText, 0, {{foundation::ErrorKey::LocalizedFailureReason, exception.description()}});
            return false;
        }
    }
    document = std::move(built);
    return true;
}

void Exporter::releaseElementExporters()
{
    endEachAndForget(m_elementExporters, &ElementExporter::endExport, *this);
    m_chosenEntities.clear();
}

void Exporter::stop()
{
    if (!m_exporting)
        return;
    m_currentDate = QDateTime();
    m_nextDayScheduled = false;
    m_stream->setStreamDelegate(nullptr);
    m_stream->cancel();
    m_remainingDays.clear();
    releaseElementExporters();
    m_exporting = false;
    m_committing = false;
}

void Exporter::cancel()
{
    stop();
}

void Exporter::fail(const foundation::Error& error)
{
    stop();
    if (m_delegate)
        m_delegate->exporterFailed(*this, error);
}

void Exporter::exportStreamFailed(ExportStream&, const foundation::Error& error)
{
    fail(error);
}

void Exporter::exportStreamProceeded(ExportStream&, double fraction)
{
    if (!m_delegate || m_totalDayCount == 0)
        return;
    m_delegate->exporterProceeded(*this, double((float(m_completedDayCount) + float(fraction)) / float(m_totalDayCount)), m_currentDate);
}

void Exporter::exportStreamSucceeded(ExportStream&)
{
    if (dayDone())
        nextDay();
}

void Exporter::exportStreamCommitted(ExportStream&, const foundation::Error& failure)
{
    if (!m_committing)
        return;
    if (!failure.isNull()) {
        fail(failure);
        return;
    }
    stop();
    if (m_delegate)
        m_delegate->exporterSucceeded(*this);
}
