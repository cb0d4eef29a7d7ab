#include "MainWindowController.h"

#include "MainWindow.h"
#include "MainWindowDayNavigation.h"
#include "SearchTextField.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/background/WoodView.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/undo/UndoController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/DistributedNotificationCenter.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString enterTextForCurrentDayKey = QStringLiteral("entertextforcurrentday");
const QString dateKey = QStringLiteral("Date");
const QString displayModeKey = QStringLiteral("DisplayMode");
const QString visibleKey = QStringLiteral("Visible");

// A neighbour made by class name that the controller owns; none when the program lacks it.
template <class Interface>
Interface* makeNeighbour(const QString& className, std::unique_ptr<QObject>& owner)
{
    ProgramClass::Instance<Interface> instance = ProgramClass::newInstanceOf<Interface>(className);
    owner = std::move(instance.object);
    return instance.offered;
}

// An importer of documents into the diary, set up with it; none when the program lacks it.
DocumentImporting* makeDiaryImporter(const QString& className, std::unique_ptr<QObject>& owner, Diary* diary)
{
    DocumentImporting* importer = makeNeighbour<DocumentImporting>(className, owner);
    if (auto* initializable = dynamic_cast<DiaryInitializable*>(owner.get()); initializable && !initializable->initWithDiary(diary)) {
        owner.reset();
        return nullptr;
    }
    return importer;
}

} // namespace

MainWindowController::MainWindowController(DiaryDatabaseController* database, QObject* parent)
    : appkit::WindowController(parent)
    , m_configuration(std::make_unique<ConfigurationNode>(configurationKey))
    , m_databaseController(database)
{
}

MainWindowController::~MainWindowController()
{
    dispose();
}

MainWindow* MainWindowController::mainWindow()
{
    window();
    return m_window;
}

float MainWindowController::leftViewWidthForValue(const QVariant& value)
{
    return ConfigurationNode::positiveSizeValue(value, defaultLeftViewWidth);
}

double MainWindowController::constrainMinCoordinate(double proposedMinimum, int dividerIndex)
{
    Q_UNUSED(proposedMinimum);
    return dividerIndex == 0 ? minimumLeftViewWidth : std::numeric_limits<float>::max();
}

double MainWindowController::constrainMaxCoordinate(double proposedMaximum, int dividerIndex)
{
    Q_UNUSED(proposedMaximum);
    return dividerIndex == 0 ? maximumLeftViewWidth : std::numeric_limits<float>::max();
}

void MainWindowController::setLeftViewWidth(double width)
{
    if (!m_splitView)
        return;
    const int total = m_splitView->width();
    const int left = int(std::clamp(width, constrainMinCoordinate(width, 0), constrainMaxCoordinate(width, 0)));
    m_splitView->setSizes({left, std::max(0, total - left - m_splitView->handleWidth())});
}

appkit::Window* MainWindowController::loadWindow()
{
    auto* window = new MainWindow(this);
    m_window = window;
    connect(window, &MainWindow::closedByUser, this, &MainWindowController::windowClosedByUser);

    m_splitView = new QSplitter(Qt::Horizontal, window->bodyView());
    window->bodyView()->layout()->addWidget(m_splitView);
    m_splitView->setChildrenCollapsible(false);
    m_leftView = new QWidget(m_splitView);
    // The sidebar keeps its width when the window is resized; the content takes the change.
    m_leftView->setMinimumWidth(int(constrainMinCoordinate(0, 0)));
    m_leftView->setMaximumWidth(int(constrainMaxCoordinate(0, 0)));
    m_containerView = new ContainerView(m_splitView);
    m_splitView->addWidget(m_leftView);
    m_splitView->addWidget(m_containerView);
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);
    m_searchField = new SearchTextField;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("SearchPlaceholder")));
    // A program without search pages has nothing to search with.
    m_searchField->setEnabled(ProgramClass::exists(searchViewControllerClass));
    m_searchField->setMaximumWidth(220);
    m_searchToolbarItem = window->toolbar()->addWidget(m_searchField);
    connect(m_searchField, &SearchTextField::searchRequested, this, &MainWindowController::search);
    window->resize(900, 640);
    // As it was left; a frame that fits no screen any more is moved onto one.
    const QVariant frame = m_configuration->value(windowFrameKey);
    if (frame.typeId() == QMetaType::QByteArray)
        window->restoreGeometry(frame.toByteArray());
    awakeFromNib();
    return window;
}

void MainWindowController::awakeFromNib()
{
    setLeftViewWidth(leftViewWidthForValue(m_configuration->value(leftViewWidthKey)));

    foundation::NotificationCenter::defaultCenter().addObserver(this, selectDateNotificationName, m_databaseController ? m_databaseController->diary() : nullptr,
                                                                [this](const foundation::Notification& notification) {
                                                                    selectSpecificDate(notification.userInfo.value(dateKey).toDateTime());
                                                                });
    sys::DistributedNotificationCenter::defaultCenter().addObserver(this, showCurrentPageNotificationName,
                                                                    [this](const sys::DistributedNotification&) { showCurrentPageAndStartEditingTextNotification(); });

    const QVariant toolbar = m_configuration->value(toolbarConfigurationKey);
    if (toolbar.typeId() == QMetaType::QVariantMap)
        applyToolbarConfiguration(toolbar.toMap());

    Diary* diary = m_databaseController ? m_databaseController->diary() : nullptr;
    m_printController = makeNeighbour<ContentPrinting>(NeighbourClass::printingController, m_printControllerObject);
    if (m_printController && m_window)
        m_printController->setPrintItem(m_window->action(MainWindow::Item::Print));
    m_quickNavigationController = makeNeighbour<QuickNavigation>(NeighbourClass::quickNavigationController, m_quickNavigationObject);
    if (!m_quickNavigationController && !ProgramClass::exists(NeighbourClass::quickNavigationController)) {
        auto navigation = std::make_unique<MainWindowDayNavigation>();
        m_quickNavigationController = navigation.get();
        m_quickNavigationObject = std::move(navigation);
    }
    if (m_quickNavigationController && m_window)
        m_quickNavigationController->awakeInMainWindow(this, m_window);
    m_macJournalImporter = makeDiaryImporter(NeighbourClass::macJournalImporter, m_macJournalImporterObject, diary);
    m_archiveImporter = makeDiaryImporter(NeighbourClass::importManager, m_archiveImporterObject, diary);
    m_awaked = true;
}

void MainWindowController::windowDidLoad()
{
    m_loaded = true;
    window()->setWindowTitle(QCoreApplication::applicationName());
    buildSidebar();
    if (foundation::UserDefaults::standard().boolValue(enterTextForCurrentDayKey) && m_quickNavigationController)
        m_quickNavigationController->selectTextElement();
}

void MainWindowController::buildSidebar()
{
    ProgramClass::Instance<SelectionSidebar> sidebar = ProgramClass::newInstanceOf<SelectionSidebar>(NeighbourClass::selectionViewController);
    auto* controller = qobject_cast<appkit::ViewController*>(sidebar.object.get());
    auto* initializable = dynamic_cast<DatabaseControllerInitializable*>(sidebar.object.get());
    if (sidebar && (!controller || !initializable || !initializable->initWithDatabase(m_databaseController))) {
        error(QStringLiteral("unable to set up the sidebar"));
        sidebar = {};
    }
    if (sidebar) {
        controller->setParent(this);
        sidebar.object.release();
        m_selectionViewController = controller;
        m_selectionSidebar = sidebar.offered;
        QWidget* view = controller->view();
        // The sidebar fills the left pane and follows its size.
        auto* layout = new QVBoxLayout(m_leftView);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->show();
        m_selectionSidebar->setSelectedViewDescriptorHandler([this] { selectionChanged(); });
    } else if (!ProgramClass::exists(NeighbourClass::selectionViewController)) {
        m_daySelection = std::make_unique<MainWindowDaySelection>(m_databaseController);
        m_selectionSidebar = m_daySelection.get();
        m_selectionSidebar->setSelectedViewDescriptorHandler([this] { selectionChanged(); });
    }
    // The current selection is shown at once, also when there is no sidebar to select anything.
    selectionChanged();
}

void MainWindowController::selectionChanged()
{
    if (m_currentlySettingUpSearchView)
        return;
    const ViewDescriptor::Pointer descriptor = m_selectionSidebar ? m_selectionSidebar->selectedViewDescriptor() : nullptr;
    if (descriptor && m_searchField)
        m_searchField->clear();
    setViewDescriptor(descriptor);
}

void MainWindowController::showNoSelection()
{
    auto* view = new MainWindowNoSelectionView;
    m_noSelectionView = view;
    m_containerView->setContentView(view);
}

void MainWindowController::setViewDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    if (!m_containerView)
        return;
    try {
        if (descriptor)
            m_containerView->setDescriptor(descriptor);
        else
            showNoSelection();
        // A page that shows the new descriptor itself is no new content: they follow it already.
        appkit::ViewController* current = m_containerView->currentViewController();
        if (!current || current != m_handedContentController) {
            m_handedContentController = current;
            if (m_printController)
                m_printController->setCurrentController(current);
            if (m_quickNavigationController)
                m_quickNavigationController->setCurrentController(current);
        }
    } catch (const foundation::Exception& exception) {
        const foundation::Error failure = ErrorAdditions::errorWithDescription(
            QStringLiteral("Error showing window contents."), 0, {{ErrorAdditions::underlyingExceptionKey, QVariant::fromValue(exception)}});
        error(QStringLiteral("%@"), ErrorAdditions::recursiveDescription(failure, true, false));
        appkit::presentErrorSheet(failure, window());
    }
}

void MainWindowController::selectSpecificDate(const QDateTime& date)
{
    if (m_selectionSidebar && date.isValid())
        m_selectionSidebar->selectDay(date);
}

void MainWindowController::showCurrentPageAndStartEditingTextNotification()
{
    showWindow();
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
    }
    if (m_selectionSidebar)
        m_selectionSidebar->selectDay(DateAdditions::currentDiaryDateWithZeroTime());
    if (m_quickNavigationController)
        m_quickNavigationController->selectTextElement();
}

appkit::UndoManager* MainWindowController::windowWillReturnUndoManager() const
{
    UndoController* undo = m_databaseController ? m_databaseController->undoController() : nullptr;
    return undo ? undo->undoManager() : nullptr;
}

void MainWindowController::close()
{
    m_closingInCode = true;
    appkit::WindowController::close();
    m_closingInCode = false;
}

void MainWindowController::showWindow()
{
    m_showWindowWasCalled = true;
    appkit::WindowController::showWindow();
}

QVariantMap MainWindowController::toolbarConfiguration() const
{
    if (!m_window)
        return {};
    QToolBar* toolbar = m_window->toolbar();
    return {{displayModeKey, int(toolbar->toolButtonStyle())}, {visibleKey, !toolbar->isHidden()}};
}

void MainWindowController::applyToolbarConfiguration(const QVariantMap& configuration)
{
    QToolBar* toolbar = m_window->toolbar();
    const int mode = configuration.value(displayModeKey, int(toolbar->toolButtonStyle())).toInt();
    if (mode >= Qt::ToolButtonIconOnly && mode <= Qt::ToolButtonFollowStyle)
        toolbar->setToolButtonStyle(Qt::ToolButtonStyle(mode));
    toolbar->setVisible(configuration.value(visibleKey, true).toBool());
}

void MainWindowController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    DisposeCenter& center = DisposeCenter::sharedCenter();
    if (m_awaked) {
        m_configuration->setValue(toolbarConfiguration(), toolbarConfigurationKey);
        center.disposeRef(&m_printControllerObject);
        m_printController = nullptr;
        center.disposeRef(&m_quickNavigationObject);
        m_quickNavigationController = nullptr;
        // A window never shown has no width or frame of its own to keep.
        if (m_leftView && m_showWindowWasCalled)
            m_configuration->setValue(float(m_leftView->width()), leftViewWidthKey);
        if (m_window && m_showWindowWasCalled)
            m_configuration->setValue(m_window->saveGeometry(), windowFrameKey);
        foundation::NotificationCenter::defaultCenter().removeObserver(this, selectDateNotificationName);
        sys::DistributedNotificationCenter::defaultCenter().removeObserver(this, showCurrentPageNotificationName);
    }
    if (m_loaded && m_selectionSidebar)
        m_selectionSidebar->setSelectedViewDescriptorHandler({});
    m_selectionSidebar = nullptr;
    m_daySelection.reset();
    center.disposeRef(&m_selectionViewController);
    center.disposeRef(&m_containerView);
    center.disposeRef(&m_macJournalImporterObject);
    m_macJournalImporter = nullptr;
    center.disposeRef(&m_archiveImporterObject);
    m_archiveImporter = nullptr;
    center.disposeRef(&m_configuration);
    appkit::WindowController::dispose();
}
