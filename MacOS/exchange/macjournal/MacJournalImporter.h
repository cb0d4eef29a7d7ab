#pragma once

#include "MacJournalIndex.h"
#include "MacJournalIndexReader.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/foundation/Disposable.h"

#include <QFileDialog>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class MacJournalDocumentReading;
class MacJournalImportRun;
class MacJournalSelectorSheetController;
class ProgressSheetController;
class SheetViewController;

// Imports the journals of a MacJournal document into the diary's text entries, from the main
// window's command: a panel asks for the document, a progress sheet shows it being read, the
// selector sheet asks for the journals and the conflict mode, a second progress sheet shows
// the import, and an alert tells how many entries came in or what went wrong. Every sheet runs
// on the main window; the work runs in short turns of the event loop.
class MacJournalImporter : public QObject, public LoggingAdditions, public DocumentImporting, public DiaryInitializable, public foundation::Disposable {
    Q_OBJECT
public:
    // Where a run stands.
    enum class Stage { Idle, ChoosingDocument, ReadingDocument, ChoosingJournals, Importing };

    Q_INVOKABLE explicit MacJournalImporter(QObject* parent = nullptr);
    ~MacJournalImporter() override;

    bool initWithDiary(Diary* diary) override;
    // Asks for the document on the window; nothing while a run is under way.
    void import(QWidget* window) override;
    // The end of the panel: 1 reads the chosen document.
    void openPanelDidEnd(int returnCode, const QString& documentPath);
    // The end of the selector sheet: 1 imports what it chose.
    void selectorSheetDidEnd(MacJournalSelectorSheetController* sheet, int returnCode);

    static QString encryptedJournalString();

    Stage stage() const { return m_stage; }
    QFileDialog* openPanel() const { return m_panel; }
    ProgressSheetController* progressSheet() const { return m_progressSheet.get(); }
    // An index that unpacks to more is refused.
    void setMaximumIndexSize(qint64 size) { m_maximumIndexSize = size; }
    // How long each turn of the reading and the import may work; by default each run's own.
    void setTurnLength(std::chrono::milliseconds length) { m_turnLength = length; }
    // How long written days may wait for their save; by default the import's own.
    void setSaveInterval(std::chrono::milliseconds interval) { m_saveInterval = interval; }

    void dispose() override;

Q_SIGNALS:
    // The progress of the reading or the import, as its sheet shows it.
    void progressed(double fraction);
    // The run ended and the importer is idle again (after the closing alert was begun).
    void runEnded();

private:
    void readDocument(const QString& documentPath);
    // Shows the run's progress in a sheet of that title and starts it; `ended` follows its end.
    template <class Run>
    void startRun(Run& run, const char* titleKey, void (MacJournalImporter::*ended)());
    void documentRead();
    void beginImport(const QList<const MacJournal*>& journals, int conflictMode);
    void importEnded();
    void showProgress(double fraction);
    void showAlert(const QString& message);
    void endRun();
    void disposeProgressSheet();
    QString text(const char* key) const;

    Diary* m_diary = nullptr;
    QPointer<QWidget> m_window;
    QPointer<QFileDialog> m_panel;
    std::unique_ptr<ProgressSheetController> m_progressSheet;
    std::unique_ptr<MacJournalDocumentReading> m_reading;
    std::unique_ptr<MacJournalImportRun> m_importRun;
    // The journals of the document read last, and its content items by identifier.
    std::shared_ptr<const MacJournalList> m_journals;
    QString m_documentPath;
    QHash<QString, QString> m_contentIDToItemName;
    qint64 m_maximumIndexSize = MacJournalIndexReader::defaultMaximumIndexSize;
    std::optional<std::chrono::milliseconds> m_turnLength;
    std::optional<std::chrono::milliseconds> m_saveInterval;
    Stage m_stage = Stage::Idle;
    bool m_disposed = false;
};
