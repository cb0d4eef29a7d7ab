#pragma once

#include "ImportSheetController.h"

#include "MacOS/exchange/import/ImportedDayQueue.h"
#include "MacOS/exchange/solving/ImportErrorSolvingManager.h"

#include "MacOS/shell/sheets/AlertSheet.h"
#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/foundation/Disposable.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>

#include <memory>

class Diary;
class SheetViewController;

// Runs the import of an archive from the main window's command, from choosing the archive to
// the last result: an open panel, the import sheet with its progress, then a result sheet that
// reports success or offers to ignore the days that failed or to solve their errors. Solving
// puts the failed days to the user one by one and imports them again; days that fail again
// come back to the result sheet, until none is left or the user ignores the rest. One import at
// a time; every sheet runs on the window.
class ImportManager : public QObject,
                      public LoggingAdditions,
                      public DocumentImporting,
                      public DiaryInitializable,
                      public foundation::Disposable,
                      private ImportErrorSolvingManagerDelegate {
    Q_OBJECT
public:
    enum class Stage { Idle, ChoosingArchive, Importing, ShowingResults, Solving };

    Q_INVOKABLE explicit ImportManager(QObject* parent = nullptr);
    ~ImportManager() override;

    bool initWithDiary(Diary* diary) override;
    // Asks for the archive on the window; nothing while an import is under way.
    void import(QWidget* window) override;
    void openPanelDidEnd(int returnCode, const QString& path);
    void importSheetDidEnd(ImportSheetController* sheet, int returnCode);

    // The results: the buttons of the result sheet.
    void importFinished();
    void ignoreDetectedErrors();
    void solveDetectedErrors();

    Stage stage() const { return m_stage; }
    QFileDialog* openPanel() const { return m_importOpenPanel; }
    ImportSheetController* importSheet() const { return m_importSheetController; }
    ImportErrorSolvingManager* solvingManager() const { return m_importErrorSolvingManager.get(); }
    AlertSheet* resultSheet() const { return m_resultSheet; }
    // The days waiting to be solved or given up.
    const QList<ImportedDayPointer>& failedDays() const { return m_failedDays.days(); }

    void dispose() override;

Q_SIGNALS:
    // The import is over, whichever way it ended; the manager is idle again.
    void importEnded();

private:
    void showResultSheet();
    void importErrorSolvingManagerFailedToImportDay(ImportErrorSolvingManager& manager, const ImportedDayPointer& day) override;
    void importErrorSolvingManagerFinished(ImportErrorSolvingManager& manager) override;
    void finish();
    QString text(const char* key) const;

    QPointer<ImportSheetController> m_importSheetController;
    std::unique_ptr<ImportErrorSolvingManager> m_importErrorSolvingManager;
    // A pass that ended, until its deferred disposal.
    QPointer<ImportErrorSolvingManager> m_finishedSolvingManager;
    QPointer<QFileDialog> m_importOpenPanel;
    QPointer<QWidget> m_window;
    Diary* m_diary = nullptr;
    ImportedDayQueue m_failedDays;
    QPointer<AlertSheet> m_resultSheet;
    Stage m_stage = Stage::Idle;
    bool m_disposed = false;
};
