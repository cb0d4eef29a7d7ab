#pragma once

#include "ImportErrorSolvingSheetController.h"

#include "MacOS/exchange/import/ImportStream.h"
#include "MacOS/exchange/import/Importer.h"
#include "MacOS/exchange/import/ImporterDelegate.h"

#include "Core/logging/LoggingAdditions.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Diary;
class ImportErrorSolvingManager;

// Whom a solving pass tells the days that failed again and its end.
class ImportErrorSolvingManagerDelegate {
public:
    virtual ~ImportErrorSolvingManagerDelegate() = default;
    virtual void importErrorSolvingManagerFailedToImportDay(ImportErrorSolvingManager& manager, const ImportedDayPointer& day) = 0;
    // Called once; the delegate may let go of the manager afterwards (not from inside the call).
    virtual void importErrorSolvingManagerFinished(ImportErrorSolvingManager& manager) = 0;
};

// One solving pass over the days that failed: it reads them from the stream of failed days,
// puts each to the user in the solving sheet, and hands the solved day to an import of its own
// (for which it is the import stream), which imports it again by the solutions. A day that
// fails again goes to the delegate. When the import ends, the sheet closes; a failure of the
// stream is shown to the user, and the days not yet read stay where they are.
class ImportErrorSolvingManager : public QObject,
                                  public LoggingAdditions,
                                  public ImportStream,
                                  private ImportStreamDelegate,
                                  private ImporterDelegate,
                                  private ImportErrorSolvingSheetControllerDelegate {
    Q_OBJECT
public:
    // The stream of failed days is not owned.
    ImportErrorSolvingManager(Diary* diary, ImportErrorSolvingManagerDelegate* delegate, ImportStream* errorStream, QObject* parent = nullptr);
    ~ImportErrorSolvingManager() override;

    void beginSheetForWindow(QWidget* window);

    ImportErrorSolvingSheetController* sheet() const { return m_solvingSheetController; }
    Importer* importer() const { return m_importer.get(); }
    // Why the pass ended early; null after a pass that read every day.
    const foundation::Error& failure() const { return m_failure; }

    // As the import's stream.
    void open() override;
    void read() override;
    void cancel() override;
    ImportStreamDelegate* streamDelegate() const override { return m_solvingStreamDelegate; }
    void setStreamDelegate(ImportStreamDelegate* delegate) override { m_solvingStreamDelegate = delegate; }

    QString description() const override;

private:
    // As the delegate of the stream of failed days.
    void importStreamOpened(ImportStream& stream, quint64 numberOfDays) override;
    void importStreamOpenFailed(ImportStream& stream, const foundation::Error& error) override;
    void importStreamProceeded(ImportStream& stream, const QDateTime& date, double fraction) override;
    void importStreamReadDay(ImportStream& stream, const ImportedDayPointer& day) override;
    void importStreamReadFailed(ImportStream& stream, const foundation::Error& error) override;
    // As the import's delegate.
    void importerProceeded(Importer& importer, double fraction, const QDateTime& date) override;
    void importerEncounteredErrorForDay(Importer& importer, const ImportedDayPointer& day) override;
    void importerFailed(Importer& importer, const foundation::Error& error) override;
    void importerCompleted(Importer& importer) override;
    // As the sheet's delegate.
    void importErrorSolvingSheetControllerCompletedDay(ImportErrorSolvingSheetController& sheet, const ImportedDayPointer& day) override;
    void importErrorSolvingSheetControllerDidCancelSolving(ImportErrorSolvingSheetController& sheet) override;

    void finish();

    ImportStream* m_errorStream = nullptr;
    QPointer<ImportErrorSolvingSheetController> m_solvingSheetController;
    Diary* m_diary = nullptr;
    std::unique_ptr<Importer> m_importer;
    // The finished importer until its deferred disposal: it reads from this manager, so it goes
    // no later than the manager does.
    QPointer<Importer> m_finishedImporter;
    ImportStreamDelegate* m_solvingStreamDelegate = nullptr;
    ImportErrorSolvingManagerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_window;
    foundation::Error m_failure;
    bool m_finished = false;
};
