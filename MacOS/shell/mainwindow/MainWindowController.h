#pragma once

#include "SearchTextField.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/process/ProgramNotifications.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "MacOS/shell/views/ViewDescriptor.h"
#include "platform/appkit/WindowController.h"
#include "platform/objectstore/Predicate.h"

#include <QDateTime>
#include <QSplitter>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

class ConfigurationNode;
class ContentPrinting;
class DiaryDatabaseController;
class DocumentImporting;
class MainWindow;
class MainWindowDaySelection;
class PredicateSearch;
class QAction;
class QuickNavigation;
class SelectionSidebar;

namespace appkit {
class UndoManager;
class ViewController;
}

// Builds and tears down the main window: the sidebar at the left (the selection view of the
// search part, when the program has it) and the content area at the right, which shows what
// the sidebar selects, or the background when nothing is. It keeps the sidebar's width and the
// toolbar's settings in its node, answers the agent's request to show today's page ready for
// writing, and empties the day shown when asked.
class MainWindowController : public appkit::WindowController, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("MainWindowController");
    static inline const QString leftViewWidthKey = QStringLiteral("LeftViewWidth");
    static inline const QString toolbarConfigurationKey = QStringLiteral("ToolbarConfiguration");
    // Where the window was, how large, and whether maximised, when it was last put away.
    static inline const QString windowFrameKey = QStringLiteral("WindowFrame");
    static inline const QString selectDateNotificationName = QStringLiteral("SelectDateInDiaryNotificationName");
    static inline const QString showCurrentPageNotificationName = ProgramNotifications::showCurrentPage;
    static inline const QString searchViewControllerClass = QStringLiteral("SearchViewController");
    static constexpr float defaultLeftViewWidth = 200;
    static constexpr double minimumLeftViewWidth = 150;
    static constexpr double maximumLeftViewWidth = 250;

    explicit MainWindowController(DiaryDatabaseController* database, QObject* parent = nullptr);
    ~MainWindowController() override;

    void showWindow() override;
    // Closes the window in code: that is no request of the user to end the program.
    void close() override;
    // Whether a close of the window now comes from the user (the window system, a menu item).
    bool isClosedByUser() const { return !m_closingInCode && !m_disposed; }
    bool showWindowWasCalled() const { return m_showWindowWasCalled; }
    MainWindow* mainWindow();

    // Shows the descriptor's view, or the background for none.
    void setViewDescriptor(const ViewDescriptor::Pointer& descriptor);
    // The sidebar selects the day of the notification's "Date".
    void selectSpecificDate(const QDateTime& date);
    void showCurrentPageAndStartEditingTextNotification();
    appkit::UndoManager* windowWillReturnUndoManager() const;

    DiaryDatabaseController* databaseController() const { return m_databaseController; }
    SelectionSidebar* selectionViewController() const { return m_selectionSidebar; }
    ContentPrinting* printController() const { return m_printController; }
    QuickNavigation* quickNavigationController() const { return m_quickNavigationController; }
    DocumentImporting* macJournalImporter() const { return m_macJournalImporter; }
    // Imports archives of the diary.
    DocumentImporting* archiveImporter() const { return m_archiveImporter; }
    ContainerView* containerView() const { return m_containerView; }
    QWidget* leftView() const { return m_leftView; }
    QSplitter* splitView() const { return m_splitView; }
    SearchTextField* searchField() const { return m_searchField; }
    // The toolbar item of the search field.
    QAction* searchToolbarItem() const { return m_searchToolbarItem; }
    QWidget* noSelectionView() const { return m_noSelectionView; }
    bool currentlySettingUpSearchView() const { return m_currentlySettingUpSearchView; }
    void setCurrentlySettingUpSearchView(bool settingUp) { m_currentlySettingUpSearchView = settingUp; }

    void dispose() override;

    // The sidebar's width for a stored value: the value when it is a number above 0, else 200.
    static float leftViewWidthForValue(const QVariant& value);
    // Split view: divider 0 may only lie between 150 and 250; others anywhere.
    static double constrainMinCoordinate(double proposedMinimum, int dividerIndex);
    static double constrainMaxCoordinate(double proposedMaximum, int dividerIndex);
    void setLeftViewWidth(double width);

    // The toolbar's search (MainWindowControllerSearching.cpp): shows the toolbar and puts the
    // keyboard into the search field.
    void selectSearchTool();
    // The search field's action: its text searched for over the whole diary, or, emptied, back
    // to what the sidebar showed before.
    void search();
    // The predicate with the right side of every comparison whose left side reads as `left`
    // made `right`; compounds are rebuilt around their replaced parts.
    static std::optional<store::Predicate> copyPredicate(const std::optional<store::Predicate>& predicate,
                                                         const std::optional<store::Expression>& right,
                                                         const std::optional<store::Expression>& left);

    // Emptying the shown day (MainWindowControllerDayContentDeletion.cpp).
    std::optional<QDateTime> currentDate() const;
    bool isDayPageOpened() const { return currentDate().has_value(); }
    void deleteDayContents();
    void deleteDayContentsNow();

Q_SIGNALS:
    // The user closed the main window.
    void windowClosedByUser();

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    void awakeFromNib();
    void buildSidebar();
    void selectionChanged();
    void showNoSelection();
    QVariantMap toolbarConfiguration() const;
    // The descriptor of the search page shown; none when another page is shown.
    ManagedObjectViewDescriptor::Pointer shownSearchPageDescriptor() const;
    // The store's one temporary search, made when there is none.
    PredicateSearch* temporarySearch();
    void applyToolbarConfiguration(const QVariantMap& configuration);

    std::unique_ptr<ConfigurationNode> m_configuration;
    DiaryDatabaseController* m_databaseController;
    QPointer<MainWindow> m_window;
    QPointer<QWidget> m_leftView;
    QPointer<QSplitter> m_splitView;
    QPointer<ContainerView> m_containerView;
    QPointer<QWidget> m_noSelectionView;
    QPointer<SearchTextField> m_searchField;
    QPointer<QAction> m_searchToolbarItem;
    QPointer<appkit::ViewController> m_selectionViewController;
    SelectionSidebar* m_selectionSidebar = nullptr;
    // Stands in for the sidebar while the program has none.
    std::unique_ptr<MainWindowDaySelection> m_daySelection;
    std::unique_ptr<QObject> m_printControllerObject;
    ContentPrinting* m_printController = nullptr;
    std::unique_ptr<QObject> m_quickNavigationObject;
    QuickNavigation* m_quickNavigationController = nullptr;
    // The content controller last handed to printing and the quick navigation.
    QPointer<appkit::ViewController> m_handedContentController;
    std::unique_ptr<QObject> m_macJournalImporterObject;
    DocumentImporting* m_macJournalImporter = nullptr;
    std::unique_ptr<QObject> m_archiveImporterObject;
    DocumentImporting* m_archiveImporter = nullptr;
    bool m_loaded = false;
    bool m_awaked = false;
    bool m_showWindowWasCalled = false;
    bool m_currentlySettingUpSearchView = false;
    bool m_disposed = false;
    bool m_closingInCode = false;
};
