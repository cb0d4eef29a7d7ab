#include "MacJournalImporter.h"

#include "MacJournalDocumentReading.h"
#include "MacJournalImportRun.h"
#include "MacJournalPackage.h"
#include "MacJournalSelectorSheetController.h"

#include "MacOS/exchange/sheets/FolderPanel.h"
#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace {

// The text entry's font, bold: the font of each entry's title.
QFont titleFont()
{
    QFont font = TextConfigurationNode::builtInDefaultFont();
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass())) {
        if (auto* configuration = qobject_cast<TextConfigurationNode*>(info->configuration()))
            font = configuration->defaultFont();
    }
    font.setBold(true);
    return font;
}

} // namespace

MacJournalImporter::MacJournalImporter(QObject* parent)
    : QObject(parent)
{
}

MacJournalImporter::~MacJournalImporter()
{
    dispose();
}

bool MacJournalImporter::initWithDiary(Diary* diary)
{
    m_diary = diary;
    return diary != nullptr;
}

QString MacJournalImporter::encryptedJournalString()
{
    return LocalizationAdditions::localizedStringForKey<MacJournalImporter>(QStringLiteral("EncryptedJournal"));
}

QString MacJournalImporter::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

void MacJournalImporter::import(QWidget* window)
{
    if (m_disposed || m_stage != Stage::Idle || !window) {
        appkit::beep();
        return;
    }
    m_window = window;
    // Editing in progress ends, so that the save before the import keeps it.
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    m_stage = Stage::ChoosingDocument;

    // A document is a folder; the panel chooses folders and opens where MacJournal keeps its own.
    m_panel = new QFileDialog(window);
    FolderPanel::chooseOneFolder(*m_panel);
    m_panel->setWindowTitle(text("SelectFilePanelMessage"));
    m_panel->setNameFilter(text("MacJournalDocuments") + QStringLiteral(" (*.") + MacJournalPackage::extension + QLatin1Char(')'));
    // Without the usual document, at home rather than wherever the program was started from.
    const QFileInfo usual(MacJournalPackage::usualDocumentPath());
    if (usual.isDir()) {
        m_panel->setDirectory(usual.absolutePath());
        m_panel->selectFile(usual.absoluteFilePath());
    } else {
        m_panel->setDirectory(QDir::homePath());
    }
    FolderPanel::open(m_panel, this, [this](bool chosen, const QString& path) { openPanelDidEnd(chosen ? 1 : 0, path); });
}

void MacJournalImporter::openPanelDidEnd(int returnCode, const QString& documentPath)
{
    if (m_panel) {
        m_panel->disconnect(this);
        m_panel = nullptr;
    }
    if (m_disposed || m_stage != Stage::ChoosingDocument)
        return;
    if (returnCode != 1 || documentPath.isEmpty()) {
        endRun();
        return;
    }
    readDocument(documentPath);
}

void MacJournalImporter::readDocument(const QString& documentPath)
{
    m_stage = Stage::ReadingDocument;
    m_documentPath = documentPath;
    m_journals.reset();
    m_contentIDToItemName.clear();
    m_reading = std::make_unique<MacJournalDocumentReading>(MacJournalPackage(documentPath), m_maximumIndexSize);
    startRun(*m_reading, "OpeningMJDatabase", &MacJournalImporter::documentRead);
}

template <class Run>
void MacJournalImporter::startRun(Run& run, const char* titleKey, void (MacJournalImporter::*ended)())
{
    m_progressSheet.reset(ProgressSheetController::startedProgressSheet(text(titleKey), m_window));
    if (m_turnLength)
        run.setTurnLength(*m_turnLength);
    connect(&run, &Run::progressed, this, &MacJournalImporter::showProgress);
    // Once the run's own turn is over, so that it can go.
    connect(&run, &Run::finished, this, ended, Qt::QueuedConnection);
    run.start();
}

void MacJournalImporter::documentRead()
{
    if (!m_reading)
        return;
    const std::unique_ptr<MacJournalDocumentReading> reading = std::move(m_reading);
    disposeProgressSheet();
    if (!reading->journals()) {
        showAlert(text("OpeningError"));
        endRun();
        return;
    }
    if (reading->journals()->empty()) {
        showAlert(text("NoJournalsFound"));
        endRun();
        return;
    }
    m_journals = reading->journals();
    m_contentIDToItemName = reading->contentItems();
    m_stage = Stage::ChoosingJournals;
    auto* sheet = new MacJournalSelectorSheetController(m_journals);
    QPointer<MacJournalImporter> self = this;
    SheetManager::currentSheetManager().beginSheet(sheet, m_window, [self](SheetViewController* ended, int returnCode, void*) {
        if (self)
            self->selectorSheetDidEnd(qobject_cast<MacJournalSelectorSheetController*>(ended), returnCode);
    });
}

void MacJournalImporter::selectorSheetDidEnd(MacJournalSelectorSheetController* sheet, int returnCode)
{
    if (m_disposed || m_stage != Stage::ChoosingJournals)
        return;
    if (returnCode != 1 || !sheet) {
        endRun();
        return;
    }
    const QList<const MacJournal*> journals = sheet->selectedJournals();
    const int conflictMode = sheet->conflictMode();
    // The sheet goes as soon as this call-back returns; the import begins at the next turn.
    QPointer<MacJournalImporter> self = this;
    QTimer::singleShot(0, this, [self, journals, conflictMode] {
        if (self)
            self->beginImport(journals, conflictMode);
    });
}

void MacJournalImporter::beginImport(const QList<const MacJournal*>& journals, int conflictMode)
{
    if (m_disposed || m_stage != Stage::ChoosingJournals)
        return;
    store::Context* context = m_diary ? m_diary->managedObjectContext() : nullptr;
    // What the user changed before is kept first, so that a failed import cannot take it along.
    if (!context || !ContextAdditions::save(*context)) {
        showAlert(text("ErrorImporting"));
        endRun();
        return;
    }
    m_stage = Stage::Importing;
    MacJournalImportRun::Choice choice{m_journals, journals, conflictMode};
    m_importRun = std::make_unique<MacJournalImportRun>(m_diary, std::move(choice), MacJournalPackage(m_documentPath), m_contentIDToItemName, titleFont());
    if (m_saveInterval)
        m_importRun->setSaveInterval(*m_saveInterval);
    startRun(*m_importRun, "ImportingMJDatabase", &MacJournalImporter::importEnded);
}

void MacJournalImporter::importEnded()
{
    if (!m_importRun)
        return;
    const std::unique_ptr<MacJournalImportRun> run = std::move(m_importRun);
    disposeProgressSheet();
    const int imported = run->importedEntryCount();
    if (run->succeeded())
        showAlert(foundation::format(text("ImportFinished"), imported));
    else if (imported > 0)
        showAlert(foundation::format(text("ErrorImportingAfterEntries"), imported));
    else
        showAlert(text("ErrorImporting"));
    endRun();
}

void MacJournalImporter::showProgress(double fraction)
{
    if (m_progressSheet)
        m_progressSheet->setProgressValue(float(fraction));
    Q_EMIT progressed(fraction);
}

void MacJournalImporter::showAlert(const QString& message)
{
    if (m_window)
        AlertSheet::beginSheetWithMessage(message, m_window);
}

void MacJournalImporter::disposeProgressSheet()
{
    DisposeCenter::sharedCenter().disposeRef(&m_progressSheet);
}

void MacJournalImporter::endRun()
{
    m_stage = Stage::Idle;
    Q_EMIT runEnded();
}

void MacJournalImporter::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Each turn of an import saved what it wrote: stopping between two leaves nothing half-done.
    m_reading.reset();
    m_importRun.reset();
    if (m_panel) {
        m_panel->disconnect(this);
        m_panel->reject();
        m_panel = nullptr;
    }
    disposeProgressSheet();
    m_journals.reset();
    m_contentIDToItemName.clear();
    m_stage = Stage::Idle;
}
