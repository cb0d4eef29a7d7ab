#pragma once

#include "MacJournalIndex.h"

#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/password/PasswordSheetParts.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

class ConfigurationNode;

// The sheet in which the user chooses the journals to import, whether their sub-journals come
// along, and what happens to days that hold text already. The journal tree shows each
// journal's name, creation and modification date and number of entries, all expanded. OK
// (with at least one journal chosen) keeps the choices in the node "MacJournalImporter" and
// ends the sheet with 1; Cancel ends it with 0.
class MacJournalSelectorSheetController : public SheetViewController {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("MacJournalImporter");
    static inline const QString conflictModeKey = QStringLiteral("ConflictMode");
    static inline const QString importSubJournalsKey = QStringLiteral("ImportSubJournals");

    // The top-level journals of the document's bookcase.
    explicit MacJournalSelectorSheetController(std::shared_ptr<const MacJournalList> journals, QObject* parent = nullptr);
    ~MacJournalSelectorSheetController() override;

    // The chosen journals, with all journals below them while the check box is on; each once,
    // in document order.
    QList<const MacJournal*> selectedJournals() const;
    // The tag of the chosen conflict mode.
    int conflictMode() const;

    void ok();
    void cancel();
    void dispose() override;

    QTreeWidget* outlineView() const { return m_outlineView; }
    QComboBox* conflictModePopupButton() const { return m_conflictModePopupButton; }
    QCheckBox* importSubJournalsButton() const { return m_importSubJournalsButton; }
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;
    // The tree item that shows the journal.
    QTreeWidgetItem* itemOfJournal(const MacJournal* journal) const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void addJournals(const MacJournalList& journals, QTreeWidgetItem* parent);
    QString text(const char* key) const;

    std::shared_ptr<const MacJournalList> m_journals;
    std::unique_ptr<ConfigurationNode> m_configuration;
    PasswordSheetParts::ButtonBar m_buttons;
    QPointer<AutoHeightTextField> m_journalsTextField;
    QPointer<AutoHeightTextField> m_conflictBehaviorTextField;
    QPointer<QTreeWidget> m_outlineView;
    QPointer<QCheckBox> m_importSubJournalsButton;
    QPointer<QComboBox> m_conflictModePopupButton;
    QHash<const QTreeWidgetItem*, const MacJournal*> m_journalOfItem;
};
