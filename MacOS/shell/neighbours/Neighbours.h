#pragma once

#include "MacOS/shell/views/ViewDescriptor.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

class Day;
class Diary;
class DiaryDatabaseController;
class MainWindow;
class MainWindowController;
class QAction;
class QObject;
class QWidget;

namespace appkit {
class ViewController;
}
namespace store {
class Context;
class EntityClass;
}

// What the shell calls of classes that other parts of the program provide: the sidebar, the
// printing and navigation controllers, the sheets and importers of the main window, the
// collector manager, the preference and welcome windows, the diagram creators. Each is made by
// its class name (ProgramClass) with its default constructor and then set up through one of
// the initializable interfaces; a program that lacks the class goes without it.

// Set up with the loaded store's controller (the sidebar, the preference window).
class DatabaseControllerInitializable {
public:
    virtual ~DatabaseControllerInitializable() = default;
    virtual bool initWithDatabase(DiaryDatabaseController* database) = 0;
};

// Set up with the diary (the sheets and importers of the main window, the collector manager).
class DiaryInitializable {
public:
    virtual ~DiaryInitializable() = default;
    virtual bool initWithDiary(Diary* diary) = 0;
};

// The sidebar of the main window ("SelectionViewController", a view controller): what is
// selected, as a view descriptor (none when nothing is), and the day it is told to select.
class SelectionSidebar {
public:
    virtual ~SelectionSidebar() = default;
    virtual ViewDescriptor::Pointer selectedViewDescriptor() const = 0;
    // Called after each change of the selected descriptor.
    virtual void setSelectedViewDescriptorHandler(std::function<void()> handler) = 0;
    virtual void selectDay(const QDateTime& date) = 0;
    // Around the toolbar's search: the selection is kept, nothing is selected while the search
    // shows, and the kept selection comes back when the search field is emptied.
    virtual void saveSelection() {}
    virtual void removeSelection() {}
    virtual void restoreSelection() {}
};

// The page of one day ("DayViewController"): the day it shows, at midnight of the diary clock.
class DayPage {
public:
    virtual ~DayPage() = default;
    virtual QDateTime calendarDay() const = 0;
};

// What shows a day's page in the main window (the day page, the search page): the day, and
// the way to one of its boxes. Read by the day navigation and the printing of the main window.
class DisplayingDayPage {
public:
    virtual ~DisplayingDayPage() = default;
    // None while no day is shown.
    virtual Day* currentDay() const = 0;
    // Calls the handler after each change of the day shown, until the receiver goes or the
    // connection is broken.
    virtual QMetaObject::Connection observeCurrentDay(QObject* receiver, std::function<void()> handler) = 0;
    // Brings the first element of that kind (or of a kind derived from it) into view, selects it
    // and flashes its box; false when the page has none.
    virtual bool selectElementOfClass(const store::EntityClass& kind) = 0;
    // Whether the previous and next day may be shown; none leaves that to whether a day is shown.
    virtual std::optional<bool> enableNavigationButtons() const { return std::nullopt; }
};

// Prints what the main window shows ("PrintingController").
class ContentPrinting {
public:
    virtual ~ContentPrinting() = default;
    // The window's print command, which the controller enables while printing is allowed.
    virtual void setPrintItem(QAction*) {}
    virtual void setCurrentController(appkit::ViewController* controller) = 0;
    virtual bool isPrintingAllowed() const = 0;
    virtual void print() = 0;
};

// Moves between the days of what the main window shows ("MainWindowQuickNavigationController").
class QuickNavigation {
public:
    virtual ~QuickNavigation() = default;
    // Joins the window once its toolbar and menus exist.
    virtual void awakeInMainWindow(MainWindowController*, MainWindow*) {}
    virtual void setCurrentController(appkit::ViewController* controller) = 0;
    // The day the current page shows; none when it shows no day.
    virtual std::optional<QDateTime> currentDate() const = 0;
    virtual bool navigationPossible() const = 0;
    virtual void selectTextElement() = 0;
};

// Imports a document of another diary program into the diary ("MacJournalImporter").
class DocumentImporting {
public:
    virtual ~DocumentImporting() = default;
    // Asks for the document on the window, then imports it.
    virtual void import(QWidget* window) = 0;
};

// The full-text indexes and saved searches of the loaded store ("SearchEngine"), set up with the
// store directory and the store's context; both programs keep them.
class StoreSearchEngine {
public:
    virtual ~StoreSearchEngine() = default;
    virtual bool initWithPath(const QString& storeDirectory, store::Context* context) = 0;
};

// The collectors of the process that holds the store ("DaemonDataCollectorManager").
class CollectorManagement {
public:
    virtual ~CollectorManagement() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// Inserts the default diagrams of one element kind into a new diary (the kind's diagram creator).
class DefaultDiagramCreating {
public:
    virtual ~DefaultDiagramCreating() = default;
    virtual void createDefaultDiagramsInDiary(Diary* diary) = 0;
};

// The class names the shell asks for.
namespace NeighbourClass {
inline const QString searchEngine = QStringLiteral("SearchEngine");
inline const QString selectionViewController = QStringLiteral("SelectionViewController");
inline const QString printingController = QStringLiteral("PrintingController");
inline const QString quickNavigationController = QStringLiteral("MainWindowQuickNavigationController");
inline const QString macJournalImporter = QStringLiteral("MacJournalImporter");
inline const QString importManager = QStringLiteral("ImportManager");
inline const QString exportSheetController = QStringLiteral("ExportSheetController");
inline const QString plainTextExportSheetController = QStringLiteral("PlainTextExportSheetController");
inline const QString enterDateSheetController = QStringLiteral("EnterDateSheetController");
inline const QString collectorManager = QStringLiteral("DaemonDataCollectorManager");
inline const QString preferenceWindowController = QStringLiteral("PreferenceWindowController");
inline const QString welcomeWindowController = QStringLiteral("WelcomeWindowController");
inline const QString dayViewController = QStringLiteral("DayViewController");
} // namespace NeighbourClass
