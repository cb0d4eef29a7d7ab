#include "ImportManager.h"

#include "FolderPanel.h"
#include "ImportSheetController.h"
#include "PackageFileDialog.h"

#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/StringFormat.h"

#include <QDir>
#include <QTimer>

ImportManager::ImportManager(QObject* parent)
    : QObject(parent)
{
}

ImportManager::~ImportManager()
{
    dispose();
}

QString ImportManager::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

bool ImportManager::initWithDiary(Diary* diary)
{
    m_diary = diary;
    return diary != nullptr;
}

void ImportManager::import(QWidget* window)
{
    if (m_disposed || m_stage != Stage::Idle || !window) {
        appkit::beep();
        return;
    }
    m_window = window;
    // Editing in progress ends, so that the save before each imported day keeps it.
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    m_stage = Stage::ChoosingArchive;
    // An archive is a folder: the panel chooses folders, one at a time.
    m_importOpenPanel = new PackageFileDialog(window, ArchivePackage::extension);
    FolderPanel::chooseOneFolder(*m_importOpenPanel);
    m_importOpenPanel->setWindowTitle(text("SelectFileToImport"));
    m_importOpenPanel->setNameFilter(QStringLiteral("*.") + ArchivePackage::extension);
    m_importOpenPanel->setDirectory(QDir::homePath());
    FolderPanel::open(m_importOpenPanel, this, [this](bool chosen, const QString& path) { openPanelDidEnd(chosen ? 1 : 0, path); });
}

void ImportManager::openPanelDidEnd(int returnCode, const QString& path)
{
    if (m_importOpenPanel) {
        m_importOpenPanel->disconnect(this);
        m_importOpenPanel = nullptr;
    }
    if (m_disposed || m_stage != Stage::ChoosingArchive)
        return;
    if (returnCode != 1 || path.isEmpty()) {
        finish();
        return;
    }
    m_stage = Stage::Importing;
    auto* sheet = new ImportSheetController(m_diary, path);
    m_importSheetController = sheet;
    QPointer<ImportManager> self = this;
    SheetManager::currentSheetManager().beginSheet(sheet, m_window, [self](SheetViewController* ended, int code, void*) {
        if (self)
            self->importSheetDidEnd(qobject_cast<ImportSheetController*>(ended), code);
    });
}

void ImportManager::importSheetDidEnd(ImportSheetController* sheet, int returnCode)
{
    m_importSheetController = nullptr;
    if (m_disposed || m_stage != Stage::Importing)
        return;
    if (returnCode != 1 || !sheet) {
        finish();
        return;
    }
    for (const ImportedDayPointer& day : sheet->failedDays())
        m_failedDays.append(day);
    m_stage = Stage::ShowingResults;
    // The import sheet goes first.
    QPointer<ImportManager> self = this;
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_stage == Stage::ShowingResults)
            self->showResultSheet();
    });
}

void ImportManager::showResultSheet()
{
    if (!m_window) {
        ignoreDetectedErrors();
        return;
    }
    m_stage = Stage::ShowingResults;
    auto* alert = new AlertSheet;
    alert->setTitle(text("ImportResults"));
    QPointer<ImportManager> self = this;
    const auto later = [self](void (ImportManager::*action)()) {
        return [self, action](AlertSheet&) {
            if (self && self->m_stage == Stage::ShowingResults)
                (self.data()->*action)();
        };
    };
    if (!m_failedDays.days().isEmpty()) {
        alert->setMessage(foundation::format(text("ImportFailedForSomeDays"), qint64(m_failedDays.days().size())));
        alert->addButton(text("IgnoreErrorsButton"), AlertSheet::Action(later(&ImportManager::ignoreDetectedErrors)));
        alert->addButton(text("ShowErrorsButton"), AlertSheet::Action(later(&ImportManager::solveDetectedErrors)));
    } else {
        alert->setMessage(text("ImportSuccessfullyFinished"));
        alert->addOKButton(later(&ImportManager::importFinished));
    }
    m_resultSheet = alert;
    alert->beginSheetModalForWindow(m_window);
}

void ImportManager::importFinished()
{
    finish();
}

void ImportManager::ignoreDetectedErrors()
{
    m_failedDays.deleteAll();
    finish();
}

void ImportManager::solveDetectedErrors()
{
    if (!m_window) {
        ignoreDetectedErrors();
        return;
    }
    m_stage = Stage::Solving;
    ImportErrorSolvingManagerDelegate* delegate = this;
    m_importErrorSolvingManager = std::make_unique<ImportErrorSolvingManager>(m_diary, delegate, &m_failedDays);
    m_importErrorSolvingManager->beginSheetForWindow(m_window);
}

void ImportManager::importErrorSolvingManagerFailedToImportDay(ImportErrorSolvingManager&, const ImportedDayPointer& day)
{
    m_failedDays.append(day);
}

void ImportManager::importErrorSolvingManagerFinished(ImportErrorSolvingManager&)
{
    // The pass is still in its own call: it goes at the next turn, and the results come back.
    m_finishedSolvingManager = m_importErrorSolvingManager.get();
    DisposeCenter::sharedCenter().disposeLater(&m_importErrorSolvingManager);
    m_stage = Stage::ShowingResults;
    QPointer<ImportManager> self = this;
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_stage == Stage::ShowingResults)
            self->showResultSheet();
    });
}

void ImportManager::finish()
{
    m_failedDays.deleteAll();
    m_resultSheet = nullptr;
    m_stage = Stage::Idle;
    Q_EMIT importEnded();
}

void ImportManager::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_importOpenPanel) {
        m_importOpenPanel->disconnect(this);
        m_importOpenPanel->reject();
        m_importOpenPanel = nullptr;
    }
    if (m_importSheetController)
        m_importSheetController->cancel();
    m_importErrorSolvingManager.reset();
    // A finished pass reads from the failed days: it goes before they do.
    delete m_finishedSolvingManager.data();
    m_failedDays.deleteAll();
    m_stage = Stage::Idle;
}
