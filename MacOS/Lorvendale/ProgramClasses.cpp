#include "ProgramClasses.h"

#include "MacOS/collectors/addressbook/AddressBookHelpers.h"
#include "MacOS/collectors/capture/ScreenCaptureCollector.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/framework/MeasuringCollectorClasses.h"
#include "MacOS/collectors/mail/MailCollector.h"
#include "MacOS/collectors/registration/CalendarWebsitesChatClasses.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/events/ICalHelper.h"
#include "MacOS/daypage/news/NewsElementViewController.h"
#include "MacOS/daypage/page/ElementViewClasses.h"
#include "MacOS/daypage/printing/DiagramPrintView.h"
#include "MacOS/diagrams/DiagramClasses.h"
#include "MacOS/diagrams/controllers/TimelineDiagramController.h"
#include "MacOS/daypage/printing/PrintingController.h"
#include "MacOS/search/editor/SearchEditViewController.h"
#include "MacOS/exchange/ExchangeClasses.h"
#include "MacOS/exchange/macjournal/MacJournalImporter.h"
#include "MacOS/exchange/plaintext/PlainTextExportSheetController.h"
#include "MacOS/exchange/sheets/ExportSheetController.h"
#include "MacOS/exchange/sheets/ImportManager.h"
#include "MacOS/preferences/configuration/ElementInfoConfigurationSheetController.h"
#include "MacOS/preferences/welcome/WelcomeWindowController.h"
#include "MacOS/preferences/kinds/ElementConfigurationViewClasses.h"
#include "MacOS/preferences/window/PreferenceWindowController.h"
#include "MacOS/search/engine/SearchEngine.h"
#include "MacOS/search/navigation/EnterDateSheetController.h"
#include "MacOS/search/navigation/MainWindowQuickNavigationController.h"
#include "MacOS/search/page/SearchTemporaryEditViewController.h"
#include "MacOS/search/page/SearchViewController.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/entry/DiaryApplication.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/password/AddPasswordSheetController.h"
#include "MacOS/shell/password/ChangePasswordSheetController.h"
#include "MacOS/shell/password/DiaryDatabasePasswordWindowController.h"
#include "MacOS/shell/password/RemovePasswordSheetController.h"
#include "MacOS/shell/testdata/DiaryDataGenerator.h"
#include "platform/foundation/ClassRegistry.h"

void registerProgramClasses()
{
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    registry.registerClass<DiaryApplication>();
    registry.registerClass<DiaryAppDelegate>();
    registry.registerClass<DaemonController>();
    registry.registerClass<DiaryDatabaseController>();
    registry.registerClass<SearchEngine>();
    registry.registerClass<SearchViewController>();
    registry.registerClass<SearchEditViewController>();
    registry.registerClass<SearchTemporaryEditViewController>();
    registry.registerClass<SelectionViewController>();
    registry.registerClass<MainWindowQuickNavigationController>();
    registry.registerClass<EnterDateSheetController>();
    registry.registerClass<MainWindowController>();
    registry.registerClass<MainWindow>();
    registry.registerClass<DayViewController>();
    registry.registerClass<PrintingController>();
    registry.registerClass<MacJournalImporter>();
    registry.registerClass<ExportSheetController>();
    registry.registerClass<PlainTextExportSheetController>();
    registry.registerClass<ImportManager>();
    registry.registerClass<DiagramPrintView>();
    registerDiagramClasses(registry);
    registerElementViewClasses(registry);
    registry.registerClass<DiaryDatabasePasswordWindowController>();
    registry.registerClass<AddPasswordSheetController>();
    registry.registerClass<ChangePasswordSheetController>();
    registry.registerClass<RemovePasswordSheetController>();
    registry.registerClass<PreferenceWindowController>();
    registry.registerClass<ElementInfoConfigurationSheetController>();
    registry.registerClass<WelcomeWindowController>();
    registerElementConfigurationViewClasses(registry);
    registry.registerClass<DaemonDataCollectorManager>();
    registry.registerClass<MailCollector>();
    registry.registerClass<ScreenCaptureCollector>();
    registerCalendarWebsitesChatCollectors(registry);
    registerMeasuringCollectorClasses();
    registerExchangeClasses(registry);

    // A new diary's personal searches look for the city and last name of the user's own card.
    DiaryDatabaseController::setOwnCardLookup([] {
        return DiaryDatabaseController::OwnCardFacts{AddressBookHelpers::locationFromAddressBook(), AddressBookHelpers::myLastName()};
    });

    // A timeline's double-clicked entries open as on the day page.
    TimelineDiagramController::setEntryOpeners({NewsElementItemMacOSURLOpener::openURL, ICalHelper::openiCalAndShowEvent});

    // The shell's test-data generator adds its photos as the user's are added.
    DiaryDataGenerator::setPhotoImport([](const QImage& image, PhotoElement* element, const QString& name, foundation::Error* error) {
        return PhotoImportHelper::importImage(image, element, foundation::NotFound, name, error) != nullptr;
    });
}
