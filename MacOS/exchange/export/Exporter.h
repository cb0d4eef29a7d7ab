#pragma once

#include "ElementExporter.h"
#include "ExportStream.h"
#include "ExporterDelegate.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Context.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class Day;
class Diary;
class Element;
class ElementInfo;

// Writes the days of a period, limited to chosen element kinds, into an export stream: the
// days are fetched once in date order, each chosen kind's exporter fills each day's document
// and names its files, and the stream writes the day in steps on the event loop. After the
// last day the stream puts the archive in place. The first failing day ends the export; the
// delegate hears exactly one outcome. Main thread only, one export at a time.
class Exporter : public QObject, public LoggingAdditions, private ExportStreamDelegate {
    Q_OBJECT
public:
    // The stream and the delegate are not owned and must outlive the export.
    Exporter(Diary* diary, ExportStream* stream, ExporterDelegate* delegate, QObject* parent = nullptr);
    ~Exporter() override;

    // Inclusive bounds on the days' dates; null means open.
    const QDateTime& fromDate() const { return m_fromDate; }
    void setFromDate(const QDateTime& date) { m_fromDate = date; }
    const QDateTime& toDate() const { return m_toDate; }
    void setToDate(const QDateTime& date) { m_toDate = date; }
    // Accepted, and only logged: exporting changes since a date is not supported.
    const QDateTime& changesSinceDate() const { return m_changesSinceDate; }
    void setChangesSinceDate(const QDateTime& date) { m_changesSinceDate = date; }
    const QList<ElementInfo*>& elementInfos() const { return m_elementInfos; }
    void setElementInfos(const QList<ElementInfo*>& infos) { m_elementInfos = infos; }

    void beginExport();
    // Stops without telling the delegate; what the stream wrote goes with it.
    void cancel();

    bool isExporting() const { return m_exporting; }
    qint32 completedDayCount() const { return m_completedDayCount; }
    qint32 totalDayCount() const { return m_totalDayCount; }

    QString description() const override;

private:
    void exportStreamFailed(ExportStream& stream, const foundation::Error& error) override;
    void exportStreamProceeded(ExportStream& stream, double fraction) override;
    void exportStreamSucceeded(ExportStream& stream) override;
    void exportStreamCommitted(ExportStream& stream, const foundation::Error& failure) override;

    std::optional<QList<Day*>> fetchDays(foundation::Error* error);
    bool makeElementExporters(foundation::Error* error);
    void nextDay();
    // A day that had nothing to write is done at once: false when the export ended meanwhile.
    bool dayDone();
    // The day's elements of the chosen kinds, kind by kind.
    std::optional<QList<Element*>> chosenElementsOfDay(Day* day, foundation::Error* error);
    // Nothing to write when no element of the day has a chosen kind.
    bool exportDay(Day* day, std::optional<xml::Document>& document, QList<ExporterFile>& files, foundation::Error* error);
    void releaseElementExporters();
    void stop();
    void fail(const foundation::Error& error);

    Diary* m_diary = nullptr;
    ExportStream* m_stream = nullptr;
    ExporterDelegate* m_delegate = nullptr;
    QPointer<store::Context> m_context;
    QDateTime m_fromDate;
    QDateTime m_toDate;
    QDateTime m_changesSinceDate;
    QList<ElementInfo*> m_elementInfos;
    bool m_exporting = false;
    bool m_committing = false;
    QList<Day*> m_remainingDays;
    qint32 m_completedDayCount = 0;
    qint32 m_totalDayCount = 0;
    QDateTime m_currentDate;
    std::map<QString, std::unique_ptr<ElementExporter>> m_elementExporters;
    // The entities of the kinds that have an exporter in this run.
    QList<const store::Entity*> m_chosenEntities;
    // Days without anything to write pass in a loop, but the loop yields to the event loop.
    bool m_nextDayScheduled = false;
};
