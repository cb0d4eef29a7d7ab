#include "MainWindow.h"

#include "MainWindowController.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/application/MainMenu.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "MacOS/shell/sheets/SheetViewController.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/EditCommands.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/UndoManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

enum Segment { PreviousDay = 0, Today = 1, NextDay = 2 };

} // namespace

MainWindow::MainWindow(MainWindowController* controller)
    : m_controller(controller)
    , m_menuBar(new QMenuBar)
    , m_toolbar(new QToolBar)
    , m_navigationSegmentedControl(new appkit::SegmentedControl)
    , m_body(new QWidget)
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_menuBar);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_body, 1);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    m_toolbar->setMovable(false);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_navigationSegmentedControl->setSegmentCount(3);
    m_navigationSegmentedControl->setLabel(QStringLiteral("◀"), PreviousDay);
    m_navigationSegmentedControl->setLabel(text("Today"), Today);
    m_navigationSegmentedControl->setLabel(QStringLiteral("▶"), NextDay);
    // The item is exactly as wide as its segments.
    m_navigationSegmentedControl->setFixedSize(
        m_navigationSegmentedControl->childrenRect().right() + 1 + appkit::SegmentedControl::borderWidth, 24);
    connect(m_navigationSegmentedControl, &appkit::SegmentedControl::segmentClicked, this, [this] { navigationAction(); });
    m_toolbar->addWidget(m_navigationSegmentedControl);
    m_toolbar->addSeparator();
    auto* space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_flexibleSpaceItem = m_toolbar->addWidget(space);

    buildMenus();
    if (MainMenu* menu = MainMenu::current())
        connect(menu, &MainMenu::menusChanged, this, &MainWindow::showProgramMenus);
    showProgramMenus();
    setContentView(content);
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::addItem(QMenu* menu, Item item, const QString& key, std::function<void()> perform, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(LocalizationAdditions::localizedStringForKey(this, key));
    action->setObjectName(key);
    action->setShortcut(shortcut);
    // A key equivalent is checked as the menu would check its item; one that cannot act beeps.
    connect(action, &QAction::triggered, this, [this, item, perform = std::move(perform)] {
        if (validateMenuItem(item))
            perform();
        else
            appkit::beep();
    });
    m_actions.insert(item, action);
    return action;
}

void MainWindow::buildMenus()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* file = new QMenu(text("FileMenu"), this);
    addItem(file, Item::Export, QStringLiteral("Export"), [this] { exportArchive(); });
    addItem(file, Item::ExportPlainText, QStringLiteral("ExportPlainText"), [this] { exportPlainText(); });
    addItem(file, Item::Import, QStringLiteral("Import"), [this] { importArchive(); });
    addItem(file, Item::ImportMacJournal, QStringLiteral("ImportMacJournal"), [this] { importMacJournal(); });
    file->addSeparator();
    addItem(file, Item::Print, QStringLiteral("Print"), [this] { printContentView(); }, QKeySequence::Print);

    // Text fields take these keys themselves while they have the focus; the items do the same
    // from the menu, on whatever field has it.
    auto* edit = new QMenu(text("EditMenu"), this);
    addItem(edit, Item::Undo, QStringLiteral("Undo"), [this] { undo(); }, QKeySequence::Undo);
    addItem(edit, Item::Redo, QStringLiteral("Redo"), [this] { redo(); }, QKeySequence::Redo);
    edit->addSeparator();
    addItem(edit, Item::Cut, QStringLiteral("Cut"), [this] { appkit::perform(focusWidget(), appkit::EditCommand::Cut); }, QKeySequence::Cut);
    addItem(edit, Item::Copy, QStringLiteral("Copy"), [this] { appkit::perform(focusWidget(), appkit::EditCommand::Copy); }, QKeySequence::Copy);
    addItem(edit, Item::Paste, QStringLiteral("Paste"), [this] { appkit::perform(focusWidget(), appkit::EditCommand::Paste); }, QKeySequence::Paste);
    addItem(edit, Item::SelectAll, QStringLiteral("SelectAll"), [this] { appkit::perform(focusWidget(), appkit::EditCommand::SelectAll); },
            QKeySequence::SelectAll);
    edit->addSeparator();
    addItem(edit, Item::Find, QStringLiteral("Find"), [this] {
        if (m_controller)
            m_controller->selectSearchTool();
    }, QKeySequence::Find);
    addItem(edit, Item::DeleteDayContents, QStringLiteral("DeleteDayContents"), [this] {
        if (m_controller)
            m_controller->deleteDayContents();
    });

    // Keys that no text field uses for itself, so that they move the day wherever the focus is
    // (Ctrl with the arrows moves by words in text).
    auto* go = new QMenu(text("GoMenu"), this);
    addItem(go, Item::ShowPreviousDay, QStringLiteral("ShowPreviousDay"), [this] { showPreviousDay(); }, QKeySequence(Qt::ALT | Qt::Key_Left));
    addItem(go, Item::ShowToday, QStringLiteral("ShowToday"), [this] { showToday(); }, QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(go, Item::ShowNextDay, QStringLiteral("ShowNextDay"), [this] { showNextDay(); }, QKeySequence(Qt::ALT | Qt::Key_Right));
    go->addSeparator();
    addItem(go, Item::SelectDate, QStringLiteral("SelectDate"), [this] { selectDate(); }, QKeySequence(Qt::CTRL | Qt::Key_G));

    m_windowMenus = {file, edit, go};
    for (QMenu* menu : m_windowMenus) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validate(menu); });
        connect(menu, &QMenu::aboutToHide, this, [this, menu] { enableForShortcuts(menu); });
    }
}

void MainWindow::undo()
{
    if (appkit::UndoManager* manager = m_controller ? m_controller->windowWillReturnUndoManager() : nullptr)
        manager->undo();
}

void MainWindow::redo()
{
    if (appkit::UndoManager* manager = m_controller ? m_controller->windowWillReturnUndoManager() : nullptr)
        manager->redo();
}

void MainWindow::showProgramMenus()
{
    m_menuBar->clear();
    const QList<QMenu*> programMenus = MainMenu::current() ? MainMenu::current()->menus() : QList<QMenu*>();
    // The application menu first, the window's menus, then help (and the developer menu).
    if (!programMenus.isEmpty())
        m_menuBar->addMenu(programMenus.first());
    for (QMenu* menu : m_windowMenus)
        m_menuBar->addMenu(menu);
    for (qsizetype i = 1; i < programMenus.size(); ++i)
        m_menuBar->addMenu(programMenus.at(i));
}

void MainWindow::validate(QMenu* menu)
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (menu->actions().contains(it.value()))
            it.value()->setEnabled(validateMenuItem(it.key()));
    }
}

void MainWindow::enableForShortcuts(QMenu* menu)
{
    // A disabled item would leave its key to the focused field; the key checks the item itself.
    for (QAction* action : menu->actions())
        action->setEnabled(true);
}

bool MainWindow::validateMenuItem(Item item) const
{
    if (!m_controller)
        return false;
    const QuickNavigation* navigation = m_controller->quickNavigationController();
    const appkit::UndoManager* undo = m_controller->windowWillReturnUndoManager();
    switch (item) {
    case Item::Print:
        return m_controller->printController() && m_controller->printController()->isPrintingAllowed();
    case Item::ShowPreviousDay:
    case Item::ShowNextDay:
        return navigation && navigation->navigationPossible();
    case Item::ShowToday:
        return m_controller->selectionViewController() != nullptr;
    case Item::Undo:
        return undo && undo->canUndo();
    case Item::Redo:
        return undo && undo->canRedo();
    case Item::Find:
        return m_controller->searchField() && m_controller->searchField()->isEnabled();
    case Item::Cut:
        return appkit::canPerform(focusWidget(), appkit::EditCommand::Cut);
    case Item::Copy:
        return appkit::canPerform(focusWidget(), appkit::EditCommand::Copy);
    case Item::Paste:
        return appkit::canPerform(focusWidget(), appkit::EditCommand::Paste);
    case Item::SelectAll:
        return appkit::canPerform(focusWidget(), appkit::EditCommand::SelectAll);
    case Item::DeleteDayContents:
        return m_controller->isDayPageOpened();
    case Item::Export:
        return ProgramClass::exists(NeighbourClass::exportSheetController);
    case Item::ExportPlainText:
        return ProgramClass::exists(NeighbourClass::plainTextExportSheetController);
    case Item::SelectDate:
        return ProgramClass::exists(NeighbourClass::enterDateSheetController);
    case Item::Import:
        return m_controller->archiveImporter() != nullptr;
    case Item::ImportMacJournal:
        return m_controller->macJournalImporter() != nullptr;
    }
    return false;
}

void MainWindow::navigationAction()
{
    switch (m_navigationSegmentedControl->selectedSegment()) {
    case PreviousDay:
        showPreviousDay();
        break;
    case Today:
        showToday();
        break;
    case NextDay:
        showNextDay();
        break;
    default:
        error(QStringLiteral("unknown segment index %d"), m_navigationSegmentedControl->selectedSegment());
        break;
    }
}

void MainWindow::moveDays(int days)
{
    if (!m_controller || !m_controller->quickNavigationController() || !m_controller->selectionViewController())
        return;
    if (const std::optional<QDateTime> current = m_controller->quickNavigationController()->currentDate())
        m_controller->selectionViewController()->selectDay(DateAdditions::dateByAddingYears(*current, 0, 0, days));
}

void MainWindow::showPreviousDay()
{
    moveDays(-1);
}

void MainWindow::showNextDay()
{
    moveDays(1);
}

void MainWindow::showToday()
{
    if (m_controller && m_controller->selectionViewController())
        m_controller->selectionViewController()->selectDay(DateAdditions::currentDiaryDateWithZeroTime());
}

void MainWindow::beginDiarySheet(const QString& className)
{
    Diary* diary = m_controller && m_controller->databaseController() ? m_controller->databaseController()->diary() : nullptr;
    ProgramClass::Instance<DiaryInitializable> instance = ProgramClass::newInstanceOf<DiaryInitializable>(className);
    auto* sheet = qobject_cast<SheetViewController*>(instance.object.get());
    if (!sheet || !instance.offered->initWithDiary(diary))
        return;
    // The sheet manager takes the sheet.
    instance.object.release();
    SheetManager::currentSheetManager().beginSheet(sheet, this);
}

void MainWindow::selectDate()
{
    beginDiarySheet(NeighbourClass::enterDateSheetController);
}

void MainWindow::exportArchive()
{
    beginDiarySheet(NeighbourClass::exportSheetController);
}

void MainWindow::exportPlainText()
{
    beginDiarySheet(NeighbourClass::plainTextExportSheetController);
}

void MainWindow::importArchive()
{
    if (m_controller && m_controller->archiveImporter())
        m_controller->archiveImporter()->import(this);
}

void MainWindow::importMacJournal()
{
    if (m_controller && m_controller->macJournalImporter())
        m_controller->macJournalImporter()->import(this);
}

void MainWindow::printContentView()
{
    if (m_controller && m_controller->printController())
        m_controller->printController()->print();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    appkit::Window::closeEvent(event);
    if (event->isAccepted() && m_controller && m_controller->isClosedByUser())
        Q_EMIT closedByUser();
}
