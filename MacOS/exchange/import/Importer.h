#pragma once

#include "ElementImporter.h"
#include "ImportStream.h"
#include "ImporterDelegate.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/objectstore/Context.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>

class Day;
class Diary;

// Merges the days of an import stream into the diary, one day at a time: for each day it
// saves what was pending, finds or makes the diary's day, lets one importer per element kind
// merge that kind's node, and saves again, so that a failing day is rolled back alone and
// handed to the delegate with its error (the tree of what failed) and its files. A day read
// again with the user's solutions in its error is imported by them. Only failures of the
// stream end the import; days imported before stay. Main thread only.
class Importer : public QObject, public LoggingAdditions, public ImportStreamDelegate {
    Q_OBJECT
public:
    // The pause between two days, which leaves the event loop to everything else.
    static constexpr std::chrono::milliseconds defaultPauseBetweenDays{100};

    // Becomes the stream's delegate. Stream and delegate are not owned.
    Importer(Diary* diary, ImportStream* stream, ImporterDelegate* delegate, QObject* parent = nullptr);
    ~Importer() override;

    void beginImport();
    // Stops without telling the delegate; days imported stay.
    void cancel();
    bool isImporting() const { return m_importing; }

    std::chrono::milliseconds pauseBetweenDays() const { return m_pauseBetweenDays; }
    void setPauseBetweenDays(std::chrono::milliseconds pause) { m_pauseBetweenDays = pause; }

    quint64 totalNumberOfDays() const { return m_totalNumberOfDays; }
    quint64 numberOfImportedDays() const { return m_numberOfImportedDays; }

    // As the stream's delegate (also for a stream that hands back days the user solved).
    void importStreamOpened(ImportStream& stream, quint64 numberOfDays) override;
    void importStreamOpenFailed(ImportStream& stream, const foundation::Error& error) override;
    void importStreamProceeded(ImportStream& stream, const QDateTime& date, double fraction) override;
    void importStreamReadDay(ImportStream& stream, const ImportedDayPointer& day) override;
    void importStreamReadFailed(ImportStream& stream, const foundation::Error& error) override;

    QString description() const override;

private:
    // The day's failure, or a null error when it was imported.
    foundation::Error importDay(ImportedDay& day);
    // The merge of the day's document; the slot holds the previous attempt's error on entry
    // and the merge's failure on return.
    bool importFromImportedDay(const ImportedDay& day, Day* databaseDay, foundation::Error& slot);
    ElementImporter* importerForElementID(const QString& id, foundation::Error* error);
    foundation::Error elementError(const QString& id, const ElementImporter* importer, const QVariantMap& cause) const;
    void reportProgress(double daysDone, const QDateTime& date);
    void collectExhaustivelyTimeout();
    void stop();
    QString text(const char* key) const;

    Diary* m_diary = nullptr;
    ImportStream* m_stream = nullptr;
    ImporterDelegate* m_delegate = nullptr;
    QPointer<store::Context> m_context;
    bool m_importing = false;
    bool m_opening = false;
    quint64 m_totalNumberOfDays = 0;
    quint64 m_numberOfImportedDays = 0;
    std::map<QString, std::unique_ptr<ElementImporter>> m_elementImporters;
    QTimer m_collectExhaustivelyTimeoutTimer;
    std::chrono::milliseconds m_pauseBetweenDays = defaultPauseBetweenDays;
};
