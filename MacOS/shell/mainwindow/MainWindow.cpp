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

QAction* MainWindow::addItem(QMenu* menu, Item item, const QString& key, void (MainWindow::*slot)())
{
    QAction* action = menu->addAction(LocalizationAdditions::localizedStringForKey(this, key));
    action->setObjectName(key);
    connect(action, &QAction::triggered, this, slot);
    m_actions.insert(item, action);
    return action;
}

void MainWindow::buildMenus()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* file = new QMenu(text("FileMenu"), this);
    addItem(file, Item::Export, QStringLiteral("Export"), &MainWindow::exportArchive);
    addItem(file, Item::ExportPlainText, QStringLiteral("ExportPlainText"), &MainWindow::exportPlainText);
    addItem(file, Item::ImportMacJournal, QStringLiteral("ImportMacJournal"), &MainWindow::importMacJournal);
    file->addSeparator();
    addItem(file, Item::Print, QStringLiteral("Print"), &MainWindow::printContentView)->setShortcut(QKeySequence::Print);

    auto* edit = new QMenu(text("EditMenu"), this);
    QAction* undo = edit->addAction(text("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    m_actions.insert(Item::Undo, undo);
    connect(undo, &QAction::triggered, this, [this] {
        if (appkit::UndoManager* manager = m_controller ? m_controller->windowWillReturnUndoManager() : nullptr)
            manager->undo();
    });
    QAction* redo = edit->addAction(text("Redo"));
    redo->setShortcut(QKeySequence::Redo);
    m_actions.insert(Item::Redo, redo);
    connect(redo, &QAction::triggered, this, [this] {
        if (appkit::UndoManager* manager = m_controller ? m_controller->windowWillReturnUndoManager() : nullptr)
            manager->redo();
    });
    edit->addSeparator();
    QAction* find = edit->addAction(text("Find"));
    find->setShortcut(QKeySequence::Find);
    m_actions.insert(Item::Find, find);
    connect(find, &QAction::triggered, this, [this] {
        if (m_controller)
            m_controller->selectSearchTool();
    });
    QAction* deleteDay = edit->addAction(text("DeleteDayContents"));
    m_actions.insert(Item::DeleteDayContents, deleteDay);
    connect(deleteDay, &QAction::triggered, this, [this] {
        if (m_controller)
            m_controller->deleteDayContents();
    });

    auto* go = new QMenu(text("GoMenu"), this);
    addItem(go, Item::ShowPreviousDay, QStringLiteral("ShowPreviousDay"), &MainWindow::showPreviousDay)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
    addItem(go, Item::ShowToday, QStringLiteral("ShowToday"), &MainWindow::showToday)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(go, Item::ShowNextDay, QStringLiteral("ShowNextDay"), &MainWindow::showNextDay)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    go->addSeparator();
    addItem(go, Item::SelectDate, QStringLiteral("SelectDate"), &MainWindow::selectDate)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

    m_windowMenus = {file, edit, go};
    for (QMenu* menu : m_windowMenus)
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validate(menu); });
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
    case Item::DeleteDayContents:
        return m_controller->isDayPageOpened();
    case Item::Export:
        return ProgramClass::exists(NeighbourClass::exportSheetController);
    case Item::ExportPlainText:
        return ProgramClass::exists(NeighbourClass::plainTextExportSheetController);
    case Item::SelectDate:
        return ProgramClass::exists(NeighbourClass::enterDateSheetController);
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
