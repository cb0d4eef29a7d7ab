#include "sidebar/SidebarFixture.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

#include "MacOS/daypage/printing/DiagramPrintView.h"
#include "MacOS/daypage/printing/PrintingController.h"
#include "MacOS/diagrams/DiagramClasses.h"
#include "MacOS/diagrams/page/DiagramViewController.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/Diagram.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/ViewDescriptor.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace sidebartest;

// Stands in for the day page the window shows first.
class BlankDayPage : public appkit::ViewController, public DescriptorInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE BlankDayPage() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer&) override { return true; }
};

// A diagram row of the sidebar opens the diagram's page in the main window, which prints it.
class DiagramSidebarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SidebarFixture> m_fixture;
    QTemporaryDir m_folder;

    Diagram* addDiagram(const QString& title, qint64 type, qint64 index)
    {
        Diagram* diagram = m_fixture->addDiagram(title, index);
        diagram->setType(type);
        diagram->setData(type == Diagram::Timeline ? Diagram::Events : Diagram::Feeling);
        diagram->setPeriodType(Diagram::PeriodYear);
        diagram->setPeriodStartDate(day(2011, 1, 1));
        return diagram;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<SelectionViewController>();
        registry.registerClass<PrintingController>();
        registry.registerClass<DiagramPrintView>();
        registry.registerClass(QStringLiteral("DayViewController"), &BlankDayPage::staticMetaObject);
        registerDiagramClasses(registry);
        m_fixture = std::make_unique<SidebarFixture>();
        m_fixture->empty();
        ConfigurationNode(QStringLiteral("General")).setValue(false, SelectionViewController::showCurrentDayAtStartupKey);
    }

    void cleanupTestCase()
    {
        appkit::PrintOperation::setDialogStandIn({});
        m_fixture.reset();
    }

    void aDiagramRowOpensItsPageWhichPrints()
    {
        Diagram* moods = addDiagram(QStringLiteral("Moods"), Diagram::Bar, 0);
        Diagram* events = addDiagram(QStringLiteral("Events"), Diagram::Timeline, 1);
        m_fixture->save();

        MainWindowController window(&m_fixture->database());
        window.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        auto* sidebar = dynamic_cast<SelectionViewController*>(window.selectionViewController());
        QVERIFY(sidebar);
        SelectionViewTable* table = sidebar->tableView();
        auto clickRow = [table](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
        };
        const int firstDiagramRow = sidebar->rowRange(SelectionViewController::Group::Diagrams).first.value();

        clickRow(firstDiagramRow);
        auto* page = qobject_cast<DiagramViewController*>(window.containerView()->currentViewController());
        QVERIFY(page);
        QCOMPARE(page->diagram(), moods);
        QCOMPARE(page->titleLayer()->string(), QStringLiteral("Moods"));
        QCOMPARE(page->periodLayer()->string(), QStringLiteral("2011"));
        // The page fills the content area and has drawn its title there.
        QCOMPARE(page->view()->size(), window.containerView()->size());
        QVERIFY(window.printController()->isPrintingAllowed());

        const QString file = m_folder.filePath(QStringLiteral("moods.pdf"));
        appkit::PrintOperation::setDialogStandIn([&](QPrinter& printer) {
            testsupport::printToPdf(printer, file, QPageSize::A4, QMarginsF(36, 36, 36, 36));
            return true;
        });
        window.printController()->print();
        QCOMPARE(testsupport::pdfPageCount(file), 1);
        QVERIFY(testsupport::pdfText(file).contains(QStringLiteral("Moods")));

        // A timeline does not print.
        clickRow(firstDiagramRow + 1);
        page = qobject_cast<DiagramViewController*>(window.containerView()->currentViewController());
        QVERIFY(page);
        QCOMPARE(page->diagram(), events);
        QVERIFY(!window.printController()->isPrintingAllowed());
        window.dispose();
        // What the window let go of goes at the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

LORVENDALE_TEST_MAIN(DiagramSidebarTest)
#include "tst_diagramsidebar.moc"
