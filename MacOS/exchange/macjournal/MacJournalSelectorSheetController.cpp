#include "MacJournalSelectorSheetController.h"

#include "MacJournalDayText.h"
#include "MacJournalImporter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QHeaderView>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int sheetWidth = 600;
constexpr int margin = 20;
constexpr int explanationHeight = 34;
constexpr int treeHeight = 240;
constexpr int rowHeight = 24;
constexpr int gap = 8;
constexpr int popupWidth = 260;

enum Column { NameColumn, CreatedColumn, ModifiedColumn, EntriesColumn };

} // namespace

MacJournalSelectorSheetController::MacJournalSelectorSheetController(std::shared_ptr<const MacJournalList> journals, QObject* parent)
    : SheetViewController(parent)
    , m_journals(journals ? std::move(journals) : std::make_shared<const MacJournalList>())
    , m_configuration(std::make_unique<ConfigurationNode>(configurationKey))
{
    setNibName(QStringLiteral("MacJournalSelectorSheet"));
    setTitle(QStringLiteral("MacJournal"));
}

MacJournalSelectorSheetController::~MacJournalSelectorSheetController() = default;

QString MacJournalSelectorSheetController::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

QWidget* MacJournalSelectorSheetController::loadView()
{
    auto* view = new QWidget;
    int top = margin;
    const int width = sheetWidth - 2 * margin;
    m_journalsTextField = new AutoHeightTextField(view, QRect(margin, top, width, explanationHeight));
    m_journalsTextField->setStringValue(text("JournalsExplanation"));
    top += explanationHeight + gap;

    m_outlineView = new QTreeWidget(view);
    m_outlineView->setGeometry(margin, top, width, treeHeight);
    m_outlineView->setObjectName(QStringLiteral("journals"));
    m_outlineView->setColumnCount(4);
    m_outlineView->setHeaderLabels({text("JournalColumn"), text("CreatedColumn"), text("ModifiedColumn"), text("EntriesColumn")});
    m_outlineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outlineView->setUniformRowHeights(true);
    m_outlineView->header()->setStretchLastSection(false);
    m_outlineView->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_outlineView->setColumnWidth(CreatedColumn, 110);
    m_outlineView->setColumnWidth(ModifiedColumn, 110);
    m_outlineView->setColumnWidth(EntriesColumn, 70);
    top += treeHeight + gap;

    m_importSubJournalsButton = new QCheckBox(text("ImportSubJournals"), view);
    m_importSubJournalsButton->setGeometry(margin, top, width, rowHeight);
    top += rowHeight + 2 * gap;

    m_conflictBehaviorTextField = new AutoHeightTextField(view, QRect(margin, top, width, explanationHeight));
    m_conflictBehaviorTextField->setStringValue(text("ConflictBehaviorExplanation"));
    top += explanationHeight + gap;

    auto* conflictLabel = new QLabel(text("ConflictModeLabel"), view);
    conflictLabel->setGeometry(margin, top, width - popupWidth - gap, rowHeight);
    m_conflictModePopupButton = new QComboBox(view);
    m_conflictModePopupButton->setGeometry(sheetWidth - margin - popupWidth, top, popupWidth, rowHeight);
    m_conflictModePopupButton->addItem(text("ConflictModeReplace"), int(MacJournalConflictMode::Replace));
    m_conflictModePopupButton->addItem(text("ConflictModeKeep"), int(MacJournalConflictMode::Keep));
    m_conflictModePopupButton->addItem(text("ConflictModeAppend"), int(MacJournalConflictMode::Append));
    top += rowHeight + margin;
    view->resize(sheetWidth, top);

    m_buttons = PasswordSheetParts::makeButtonBar(text("OK"), text("Cancel"), [this] { ok(); }, [this] { cancel(); });
    m_buttons.bar->resize(sheetWidth, m_buttons.bar->height());
    setBarView(m_buttons.bar);
    return view;
}

void MacJournalSelectorSheetController::viewDidLoad()
{
    const QVariant storedMode = m_configuration->value(conflictModeKey);
    bool isNumber = false;
    const int mode = storedMode.toInt(&isNumber);
    const int modeIndex = isNumber ? m_conflictModePopupButton->findData(mode) : -1;
    // A value that names no mode is no reason to replace anyone's text: the default holds then.
    m_conflictModePopupButton->setCurrentIndex(modeIndex >= 0 ? modeIndex : m_conflictModePopupButton->findData(int(MacJournalConflictMode::Append)));
    const QVariant subJournals = m_configuration->value(importSubJournalsKey);
    m_importSubJournalsButton->setChecked(subJournals.isValid() ? subJournals.toBool() : true);
    addJournals(*m_journals, nullptr);
    m_outlineView->expandAll();
}

void MacJournalSelectorSheetController::addJournals(const MacJournalList& journals, QTreeWidgetItem* parent)
{
    const QString encrypted = MacJournalImporter::encryptedJournalString();
    for (const MacJournal& journal : journals) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_outlineView);
        item->setText(NameColumn, journal.journalName());
        item->setText(CreatedColumn, journal.journalCreatedDate());
        item->setText(ModifiedColumn, journal.journalModifiedDate());
        item->setText(EntriesColumn, journal.journalEntryCount(encrypted));
        item->setTextAlignment(EntriesColumn, Qt::AlignRight | Qt::AlignVCenter);
        m_journalOfItem.insert(item, &journal);
        addJournals(journal.subJournals, item);
    }
}

QTreeWidgetItem* MacJournalSelectorSheetController::itemOfJournal(const MacJournal* journal) const
{
    return const_cast<QTreeWidgetItem*>(m_journalOfItem.key(journal, nullptr));
}

QList<const MacJournal*> MacJournalSelectorSheetController::selectedJournals() const
{
    if (!m_outlineView)
        return {};
    QSet<const MacJournal*> chosen;
    const bool withSubJournals = m_importSubJournalsButton && m_importSubJournalsButton->isChecked();
    for (const QTreeWidgetItem* item : m_outlineView->selectedItems()) {
        const MacJournal* journal = m_journalOfItem.value(item);
        if (!journal)
            continue;
        chosen.insert(journal);
        if (withSubJournals) {
            for (const MacJournal* below : journal->allSubJournals())
                chosen.insert(below);
        }
    }
    QList<const MacJournal*> journals(chosen.cbegin(), chosen.cend());
    std::sort(journals.begin(), journals.end(), [](const MacJournal* a, const MacJournal* b) { return a->identifier < b->identifier; });
    return journals;
}

int MacJournalSelectorSheetController::conflictMode() const
{
    return m_conflictModePopupButton ? m_conflictModePopupButton->currentData().toInt() : int(MacJournalConflictMode::Append);
}

QPushButton* MacJournalSelectorSheetController::okButton() const
{
    return m_buttons.okButton;
}

QPushButton* MacJournalSelectorSheetController::cancelButton() const
{
    return m_buttons.cancelButton;
}

void MacJournalSelectorSheetController::ok()
{
    if (selectedJournals().isEmpty())
        return;
    m_configuration->setValue(conflictMode(), conflictModeKey);
    m_configuration->setValue(m_importSubJournalsButton->isChecked(), importSubJournalsKey);
    closeSheet(1);
}

void MacJournalSelectorSheetController::cancel()
{
    closeSheet(0);
}

void MacJournalSelectorSheetController::dispose()
{
    m_journalOfItem.clear();
    if (m_outlineView)
        m_outlineView->clear();
    DisposeCenter::sharedCenter().disposeRef(&m_buttons.layoutManager);
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
    SheetViewController::dispose();
}
