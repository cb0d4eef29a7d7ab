#include "ImportErrorSolvingManager.h"

#include "Core/logging/ErrorAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"

ImportErrorSolvingManager::ImportErrorSolvingManager(Diary* diary, ImportErrorSolvingManagerDelegate* delegate, ImportStream* errorStream,
                                                     QObject* parent)
    : QObject(parent)
    , m_errorStream(errorStream)
    , m_diary(diary)
    , m_delegate(delegate)
{
}

ImportErrorSolvingManager::~ImportErrorSolvingManager()
{
    if (m_importer)
        m_importer->cancel();
    delete m_finishedImporter.data();
    if (m_errorStream && m_errorStream->streamDelegate() == this)
        m_errorStream->setStreamDelegate(nullptr);
    if (m_solvingSheetController)
        m_solvingSheetController->closeSheet();
}

QString ImportErrorSolvingManager::description() const
{
    return QStringLiteral("<ImportErrorSolvingManager>");
}

void ImportErrorSolvingManager::beginSheetForWindow(QWidget* window)
{
    m_window = window;
    ImporterDelegate* importerDelegate = this;
    m_importer = std::make_unique<Importer>(m_diary, this, importerDelegate);
    ImportErrorSolvingSheetControllerDelegate* sheetDelegate = this;
    auto* sheet = new ImportErrorSolvingSheetController(m_diary, sheetDelegate);
    m_solvingSheetController = sheet;
    SheetManager::currentSheetManager().beginSheet(sheet, window);
    m_importer->beginImport();
}

void ImportErrorSolvingManager::open()
{
    m_errorStream->setStreamDelegate(this);
    m_errorStream->open();
}

void ImportErrorSolvingManager::read()
{
    m_errorStream->read();
}

void ImportErrorSolvingManager::cancel()
{
    m_errorStream->cancel();
}

void ImportErrorSolvingManager::importStreamOpened(ImportStream&, quint64 numberOfDays)
{
    if (m_solvingStreamDelegate)
        m_solvingStreamDelegate->importStreamOpened(*this, numberOfDays);
}

void ImportErrorSolvingManager::importStreamOpenFailed(ImportStream&, const foundation::Error& error)
{
    if (m_solvingStreamDelegate)
        m_solvingStreamDelegate->importStreamOpenFailed(*this, error);
}

void ImportErrorSolvingManager::importStreamProceeded(ImportStream&, const QDateTime&, double)
{
}

void ImportErrorSolvingManager::importStreamReadDay(ImportStream&, const ImportedDayPointer& day)
{
    if (m_solvingSheetController)
        m_solvingSheetController->solveErrorsOnDay(day);
}

void ImportErrorSolvingManager::importStreamReadFailed(ImportStream&, const foundation::Error& error)
{
    if (m_solvingStreamDelegate)
        m_solvingStreamDelegate->importStreamReadFailed(*this, error);
}

void ImportErrorSolvingManager::importErrorSolvingSheetControllerCompletedDay(ImportErrorSolvingSheetController&, const ImportedDayPointer& day)
{
    if (m_solvingStreamDelegate)
        m_solvingStreamDelegate->importStreamReadDay(*this, day);
}

void ImportErrorSolvingManager::importErrorSolvingSheetControllerDidCancelSolving(ImportErrorSolvingSheetController&)
{
}

void ImportErrorSolvingManager::importerProceeded(Importer&, double, const QDateTime&)
{
}

void ImportErrorSolvingManager::importerEncounteredErrorForDay(Importer&, const ImportedDayPointer& day)
{
    if (m_delegate)
        m_delegate->importErrorSolvingManagerFailedToImportDay(*this, day);
}

void ImportErrorSolvingManager::importerFailed(Importer&, const foundation::Error& error)
{
    // A sheet left open here would wait for a day that never comes: it closes, and the user
    // hears why; the days not yet read stay with the stream of failed days.
    log(QStringLiteral("importer failed with error: %@"), error);
    m_failure = error;
    finish();
    if (m_window)
        AlertSheet::beginSheetWithMessage(ErrorAdditions::recursiveDescription(error, true, true), m_window);
}

void ImportErrorSolvingManager::importerCompleted(Importer&)
{
    finish();
}

void ImportErrorSolvingManager::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_solvingSheetController) {
        QPointer<ImportErrorSolvingSheetController> sheet = m_solvingSheetController;
        m_solvingSheetController.clear();
        sheet->closeSheet();
    }
    // The import is still in its own call: it goes at the next turn.
    m_finishedImporter = m_importer.get();
    DisposeCenter::sharedCenter().disposeLater(m_importer.release());
    if (m_delegate)
        m_delegate->importErrorSolvingManagerFinished(*this);
}
