#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/ChatElement.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/background/WoodView.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/undo/UndoController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"
#include "platform/system/DistributedNotificationCenter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QSignalSpy>
#include <QWindow>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// What the stand-ins saw.
struct Record {
    QList<QDateTime> selectedDays;
    QStringList currentControllers;
    int textSelections = 0;
    int prints = 0;
    bool printingAllowed = true;
    std::optional<QDateTime> navigationDate;
};

Record& record()
{
    static Record shared;
    return shared;
}

QDateTime day(int dayOfMonth)
{
    return QDateTime(QDate(2023, 3, dayOfMonth), QTime(0, 0), Qt::UTC);
}

} // namespace

// The sidebar: it selects a day page for every day it is told to select.
class SelectionViewController : public appkit::ViewController, public SelectionSidebar, public DatabaseControllerInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE SelectionViewController() = default;
    bool initWithDatabase(DiaryDatabaseController* database) override { return database != nullptr; }
    ViewDescriptor::Pointer selectedViewDescriptor() const override { return m_selected; }
    void setSelectedViewDescriptorHandler(std::function<void()> handler) override { m_handler = std::move(handler); }
    void selectDay(const QDateTime& date) override
    {
        record().selectedDays.append(date);
        select(ViewDescriptor::make({{QStringLiteral("Date"), date}}, QStringLiteral("DayViewController")));
    }
    void select(ViewDescriptor::Pointer descriptor)
    {
        m_selected = std::move(descriptor);
        if (m_handler)
            m_handler();
    }

private:
    ViewDescriptor::Pointer m_selected;
    std::function<void()> m_handler;
};

// The page of one day.
class DayViewController : public appkit::ViewController, public DescriptorInitializable, public DayPage {
    Q_OBJECT
public:
    Q_INVOKABLE DayViewController() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        m_day = descriptor->stateValue(QStringLiteral("Date")).toDateTime();
        if (descriptor->stateValue(QStringLiteral("Throw")).toBool())
            throw foundation::Exception(QStringLiteral("the page cannot be built"));
        return true;
    }
    QDateTime calendarDay() const override { return m_day; }

protected:
    // A text to write in, as the day's entry is.
    QWidget* loadView() override
    {
        auto* text = new QTextEdit;
        text->setObjectName(QStringLiteral("entry"));
        text->setPlainText(QStringLiteral("A day by the sea"));
        return text;
    }

private:
    QDateTime m_day;
};

// A page that shows no day, as a search result does.
class SearchViewController : public appkit::ViewController, public DescriptorInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE SearchViewController() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer&) override { return true; }
};

class PrintingController : public QObject, public ContentPrinting {
    Q_OBJECT
public:
    Q_INVOKABLE PrintingController() = default;
    void setCurrentController(appkit::ViewController* controller) override
    {
        record().currentControllers.append(controller ? QString::fromLatin1(controller->metaObject()->className()) : QStringLiteral("none"));
    }
    bool isPrintingAllowed() const override { return record().printingAllowed; }
    void print() override { ++record().prints; }
};

class MainWindowQuickNavigationController : public QObject, public QuickNavigation {
    Q_OBJECT
public:
    Q_INVOKABLE MainWindowQuickNavigationController() = default;
    void setCurrentController(appkit::ViewController* controller) override
    {
        auto* page = dynamic_cast<DayPage*>(controller);
        record().navigationDate = page ? std::optional<QDateTime>(page->calendarDay()) : std::nullopt;
    }
    std::optional<QDateTime> currentDate() const override { return record().navigationDate; }
    bool navigationPossible() const override { return record().navigationDate.has_value(); }
    void selectTextElement() override { ++record().textSelections; }
};

// The main window around the sidebar and the content it selects.
class MainWindowControllerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DiaryDatabaseController> m_database;
    ConfigurationNode m_node{MainWindowController::configurationKey};

    SelectionViewController* sidebar(MainWindowController& controller)
    {
        return dynamic_cast<SelectionViewController*>(controller.selectionViewController());
    }

    // The window shown and active on the day, with the keyboard in the day's text; none when
    // the window system does not get there.
    QTextEdit* focusTheText(MainWindowController& controller, const QDateTime& date)
    {
        controller.showWindow();
        MainWindow* window = controller.mainWindow();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        if (date.isValid())
            sidebar(controller)->selectDay(date);
        return focusTheShownText(controller);
    }
    static QTextEdit* focusTheShownText(MainWindowController& controller)
    {
        auto* text = controller.containerView()->findChild<QTextEdit*>(QStringLiteral("entry"));
        if (!text)
            return nullptr;
        text->setFocus();
        return QTest::qWaitFor([text] { return text->hasFocus(); }) ? text : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<SelectionViewController>();
        registry.registerClass<DayViewController>();
        registry.registerClass<SearchViewController>();
        registry.registerClass<PrintingController>();
        registry.registerClass<MainWindowQuickNavigationController>();
        m_database = std::make_unique<DiaryDatabaseController>();
        QVERIFY(m_database->loadDatabase());
    }

    void cleanupTestCase()
    {
        m_database.reset();
    }

    void init()
    {
        record() = Record();
        m_node.setValue(QVariant(), MainWindowController::leftViewWidthKey);
        m_node.setValue(QVariant(), MainWindowController::toolbarConfigurationKey);
        m_node.setValue(QVariant(), MainWindowController::windowFrameKey);
    }

    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theSidebarWidthComesFromTheSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<float>("width");
        QTest::newRow("missing") << QVariant() << 200.0f;
        QTest::newRow("zero") << QVariant(0.0) << 200.0f;
        QTest::newRow("negative") << QVariant(-5.0) << 200.0f;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << 200.0f;
        QTest::newRow("text of a number") << QVariant(QStringLiteral("180")) << 200.0f;
        QTest::newRow("a number") << QVariant(180.0f) << 180.0f;
    }

    void theSidebarWidthComesFromTheSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(float, width);
        QCOMPARE(MainWindowController::leftViewWidthForValue(stored), width);
    }

    void theDividerStaysBetween150And250()
    {
        QCOMPARE(MainWindowController::constrainMinCoordinate(10, 0), 150.0);
        QCOMPARE(MainWindowController::constrainMaxCoordinate(900, 0), 250.0);
        QCOMPARE(MainWindowController::constrainMinCoordinate(10, 1), double(std::numeric_limits<float>::max()));

        m_node.setValue(180.0f, MainWindowController::leftViewWidthKey);
        MainWindowController controller(m_database.get());
        controller.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
        QCOMPARE(controller.leftView()->width(), 180);
        controller.splitView()->setSizes({400, 500});
        QCOMPARE(controller.leftView()->width(), 250);
        controller.splitView()->setSizes({50, 850});
        QCOMPARE(controller.leftView()->width(), 150);

        // Resizing the window gives all the change to the content.
        controller.setLeftViewWidth(220);
        const int content = controller.containerView()->width();
        controller.window()->resize(controller.window()->width() + 300, controller.window()->height());
        QTRY_COMPARE(controller.containerView()->width(), content + 300);
        QCOMPARE(controller.leftView()->width(), 220);
        controller.dispose();
        QCOMPARE(m_node.value(MainWindowController::leftViewWidthKey).toFloat(), 220.0f);
        QCOMPARE(m_node.value(MainWindowController::toolbarConfigurationKey).typeId(), QMetaType::QVariantMap);
    }

    void aControllerNeverShownWritesNoSettings()
    {
        {
            MainWindowController controller(m_database.get());
            QVERIFY(!controller.showWindowWasCalled());
            controller.dispose();
        }
        QVERIFY(!m_node.value(MainWindowController::leftViewWidthKey).isValid());
        QVERIFY(!m_node.value(MainWindowController::toolbarConfigurationKey).isValid());
        QVERIFY(!m_node.value(MainWindowController::windowFrameKey).isValid());
    }

    void theContentFollowsTheSidebarSelection()
    {
        MainWindowController controller(m_database.get());
        controller.showWindow();
        QVERIFY(controller.showWindowWasCalled());
        QCOMPARE(controller.window()->windowTitle(), QCoreApplication::applicationName());
        QVERIFY(sidebar(controller));
        QVERIFY(sidebar(controller)->view()->parentWidget() == controller.leftView());
        // Nothing selected: the background.
        QVERIFY(qobject_cast<MainWindowNoSelectionView*>(controller.containerView()->contentView()));
        QCOMPARE(record().currentControllers, QStringList{QStringLiteral("none")});
        QVERIFY(!controller.mainWindow()->validateMenuItem(MainWindow::Item::ShowNextDay));

        controller.searchField()->setText(QStringLiteral("typed"));
        sidebar(controller)->selectDay(day(14));
        QVERIFY(qobject_cast<DayViewController*>(controller.containerView()->currentViewController()));
        QCOMPARE(record().currentControllers.last(), QStringLiteral("DayViewController"));
        QVERIFY(controller.searchField()->text().isEmpty());
        QCOMPARE(controller.currentDate(), std::optional<QDateTime>(day(14)));
        QVERIFY(controller.isDayPageOpened());
        QVERIFY(controller.mainWindow()->validateMenuItem(MainWindow::Item::ShowNextDay));
        QVERIFY(controller.mainWindow()->validateMenuItem(MainWindow::Item::DeleteDayContents));

        // While the search part sets up its own page, the selection is not followed.
        controller.setCurrentlySettingUpSearchView(true);
        sidebar(controller)->select(nullptr);
        QVERIFY(qobject_cast<DayViewController*>(controller.containerView()->currentViewController()));
        controller.setCurrentlySettingUpSearchView(false);
        sidebar(controller)->select(nullptr);
        QVERIFY(qobject_cast<MainWindowNoSelectionView*>(controller.containerView()->contentView()));
        QVERIFY(!controller.isDayPageOpened());
    }

    void theMenuAndTheNavigationMoveBetweenDays()
    {
        MainWindowController controller(m_database.get());
        controller.showWindow();
        MainWindow* window = controller.mainWindow();
        // Today is there even when no page is shown.
        window->navigationSegmentedControl()->setSelectedSegment(1);
        window->navigationAction();
        QCOMPARE(record().selectedDays.last(), DateAdditions::currentDiaryDateWithZeroTime());

        sidebar(controller)->selectDay(day(14));
        window->action(MainWindow::Item::ShowNextDay)->trigger();
        QCOMPARE(record().selectedDays.last(), day(15));
        window->navigationSegmentedControl()->setSelectedSegment(0);
        window->navigationAction();
        QCOMPARE(record().selectedDays.last(), day(14));

        record().printingAllowed = false;
        QVERIFY(!window->validateMenuItem(MainWindow::Item::Print));
        record().printingAllowed = true;
        QVERIFY(window->validateMenuItem(MainWindow::Item::Print));
        window->action(MainWindow::Item::Print)->trigger();
        QCOMPARE(record().prints, 1);
        // Parts of the program that are not there leave their items disabled.
        QVERIFY(!window->validateMenuItem(MainWindow::Item::Export));
        QVERIFY(!window->validateMenuItem(MainWindow::Item::ImportMacJournal));
    }

    // The Go menu's keys move the day wherever the focus is, the text's own words included;
    // they are keys no text field takes for itself, and the menu shows them.
    void theDayKeysWorkWithTheFocusInTheText()
    {
        MainWindowController controller(m_database.get());
        QTextEdit* text = focusTheText(controller, day(14));
        QVERIFY(text);
        MainWindow* window = controller.mainWindow();
        QTextCursor caret = text->textCursor();
        caret.setPosition(6);
        text->setTextCursor(caret);

        QCOMPARE(window->action(MainWindow::Item::ShowPreviousDay)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
        QCOMPARE(window->action(MainWindow::Item::ShowNextDay)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
        QTest::keyClick(text, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(record().selectedDays.last(), day(13));
        // The page of the new day has a text of its own.
        text = focusTheShownText(controller);
        QVERIFY(text);
        QTest::keyClick(text, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(record().selectedDays.last(), day(14));

        // Ctrl with an arrow stays the text's: the caret moves by a word, the day stays.
        text = focusTheShownText(controller);
        QVERIFY(text);
        const qsizetype days = record().selectedDays.size();
        QTest::keyClick(text, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(record().selectedDays.size(), days);
        QVERIFY(text->textCursor().position() > 0);

        // A key whose item the menu found disabled still works once the menu has closed.
        record().navigationDate.reset();
        auto* goMenu = qobject_cast<QMenu*>(window->action(MainWindow::Item::ShowNextDay)->associatedObjects().first());
        QVERIFY(goMenu);
        Q_EMIT goMenu->aboutToShow();
        QVERIFY(!window->action(MainWindow::Item::ShowNextDay)->isEnabled());
        Q_EMIT goMenu->aboutToHide();
        record().navigationDate = day(14);
        QTest::keyClick(text, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(record().selectedDays.last(), day(15));
    }

    // Cut, copy, paste and select all work on whatever field has the focus.
    void theEditItemsWorkOnTheFocusedField()
    {
        MainWindowController controller(m_database.get());
        QTextEdit* text = focusTheText(controller, day(14));
        QVERIFY(text);
        MainWindow* window = controller.mainWindow();
        QVERIFY(!window->validateMenuItem(MainWindow::Item::Copy));
        QVERIFY(window->validateMenuItem(MainWindow::Item::Paste));
        window->action(MainWindow::Item::SelectAll)->trigger();
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("A day by the sea"));
        QVERIFY(window->validateMenuItem(MainWindow::Item::Copy));
        window->action(MainWindow::Item::Cut)->trigger();
        QVERIFY(text->toPlainText().isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A day by the sea"));
        window->action(MainWindow::Item::Paste)->trigger();
        window->action(MainWindow::Item::Paste)->trigger();
        QCOMPARE(text->toPlainText(), QStringLiteral("A day by the seaA day by the sea"));

        // A field that cannot be written offers copying only.
        text->setReadOnly(true);
        window->action(MainWindow::Item::SelectAll)->trigger();
        QVERIFY(window->validateMenuItem(MainWindow::Item::Copy));
        QVERIFY(!window->validateMenuItem(MainWindow::Item::Cut));
        QVERIFY(!window->validateMenuItem(MainWindow::Item::Paste));
        // The toolbar's search field is such a field too.
        auto* search = window->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QVERIFY(search);
        search->setEnabled(true);
        search->setFocus();
        QTRY_VERIFY(search->hasFocus());
        window->action(MainWindow::Item::Paste)->trigger();
        QCOMPARE(search->text(), QStringLiteral("A day by the sea"));
    }

    // The window opens as it was put away: its size and place, or maximised.
    void theWindowOpensAsItWasLeft()
    {
        {
            MainWindowController controller(m_database.get());
            QVERIFY(controller.mainWindow()->size() != QSize(700, 520));
            controller.showWindow();
            QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
            controller.window()->resize(700, 520);
            QTRY_COMPARE(controller.window()->size(), QSize(700, 520));
            controller.dispose();
        }
        {
            MainWindowController controller(m_database.get());
            controller.showWindow();
            QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
            QCOMPARE(controller.window()->size(), QSize(700, 520));
            QVERIFY(!controller.window()->isMaximized());
            controller.window()->showMaximized();
            QTRY_VERIFY(controller.window()->isMaximized());
            controller.dispose();
        }
        MainWindowController controller(m_database.get());
        controller.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
        QTRY_VERIFY(controller.window()->isMaximized());
        // Back from maximised, it takes the size it had before.
        controller.window()->showNormal();
        QTRY_COMPARE(controller.window()->size(), QSize(700, 520));
        controller.dispose();

        // A frame that cannot be read is left aside.
        m_node.setValue(QByteArray("not a frame"), MainWindowController::windowFrameKey);
        MainWindowController fresh(m_database.get());
        QCOMPARE(fresh.mainWindow()->size(), QSize(900, 640));
    }

    void aDateAnnouncedForTheDiaryIsSelected()
    {
        MainWindowController controller(m_database.get());
        controller.showWindow();
        foundation::NotificationCenter::defaultCenter().post(MainWindowController::selectDateNotificationName, m_database->diary(),
                                                             {{QStringLiteral("Date"), day(3)}});
        QCOMPARE(record().selectedDays, QList<QDateTime>{day(3)});
        // Another diary's announcement is not for this window.
        int otherDiary = 0;
        foundation::NotificationCenter::defaultCenter().post(MainWindowController::selectDateNotificationName, &otherDiary, {{QStringLiteral("Date"), day(4)}});
        QCOMPARE(record().selectedDays.size(), 1);
    }

    void theAgentsRequestShowsTodayReadyForWriting()
    {
        MainWindowController controller(m_database.get());
        controller.window();
        QVERIFY(!controller.window()->isVisible());
        QVERIFY(sys::DistributedNotificationCenter::defaultCenter().post(MainWindowController::showCurrentPageNotificationName));
        QTRY_VERIFY(controller.window()->isVisible());
        QCOMPARE(record().selectedDays, QList<QDateTime>{DateAdditions::currentDiaryDateWithZeroTime()});
        QCOMPARE(record().textSelections, 1);

        // A disposed controller no longer hears it, though others still do.
        controller.dispose();
        const QObject bystander;
        int heard = 0;
        sys::DistributedNotificationCenter::defaultCenter().addObserver(&bystander, MainWindowController::showCurrentPageNotificationName,
            [&heard](const sys::DistributedNotification&) { ++heard; });
        QVERIFY(sys::DistributedNotificationCenter::defaultCenter().post(MainWindowController::showCurrentPageNotificationName));
        QTRY_VERIFY(heard > 0);
        QCOMPARE(record().textSelections, 1);
    }

    void aPageThatFailsIsReportedInASheet()
    {
        MainWindowController controller(m_database.get());
        controller.showWindow();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Error showing window contents.")));
        controller.setViewDescriptor(ViewDescriptor::make({{QStringLiteral("Throw"), true}}, QStringLiteral("DayViewController")));
        QTRY_VERIFY(appkit::attachedSheet(controller.window()));
        QWidget* sheet = appkit::attachedSheet(controller.window());
        QPushButton* ok = sheet->findChild<QPushButton*>();
        QVERIFY(ok);
        ok->click();
        QTRY_VERIFY(!appkit::attachedSheet(controller.window()));
    }

    void emptyingTheShownDay()
    {
        Diary* diary = m_database->diary();
        store::Context& context = *m_database->context();
        Day* shown = diary->dayWithDate(day(20));
        ChatElement* chats = shown->chatElement();
        store::ManagedObject* chat = context.insertNewObject(QStringLiteral("ChatElementItem"));
        chat->setToOne(QStringLiteral("element"), chats);
        QVERIFY(ContextAdditions::save(context));
        QCOMPARE(chats->itemObjects().size(), 1);

        MainWindowController controller(m_database.get());
        controller.showWindow();
        // A page that shows no day: nothing to empty.
        controller.setViewDescriptor(ViewDescriptor::make({}, QStringLiteral("SearchViewController")));
        QVERIFY(!controller.currentDate());
        controller.deleteDayContents();
        QVERIFY(!appkit::attachedSheet(controller.window()));
        controller.deleteDayContentsNow();
        QCOMPARE(chats->itemObjects().size(), 1);

        sidebar(controller)->selectDay(day(20));
        controller.deleteDayContents();
        QTRY_VERIFY(appkit::attachedSheet(controller.window()));
        auto* alert = appkit::attachedSheet(controller.window())->findChild<AutoHeightTextField*>();
        QVERIFY(alert && alert->stringValue().contains(QLocale().toString(QDate(2023, 3, 20), QLocale::ShortFormat)));
        QPushButton* ok = nullptr;
        for (QPushButton* button : appkit::attachedSheet(controller.window())->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK"))
                ok = button;
        }
        QVERIFY(ok);
        ok->click();
        QTRY_VERIFY(chats->itemObjects().isEmpty());
        QVERIFY(!context.hasChanges());

        // A day the diary does not hold is not made by emptying it.
        sidebar(controller)->selectDay(day(21));
        controller.deleteDayContentsNow();
        QVERIFY(!diary->dayWithDate(day(21), false));
    }

    void theUndoItemsServeTheDiarysUndoManager()
    {
        MainWindowController controller(m_database.get());
        controller.showWindow();
        QCOMPARE(controller.windowWillReturnUndoManager(), m_database->undoController()->undoManager());
        QVERIFY(!controller.mainWindow()->validateMenuItem(MainWindow::Item::Undo));
        int undone = 0;
        m_database->undoController()->registerUndo([&undone](UndoController&) { ++undone; });
        QCoreApplication::processEvents();
        QVERIFY(controller.mainWindow()->validateMenuItem(MainWindow::Item::Undo));
        controller.mainWindow()->action(MainWindow::Item::Undo)->trigger();
        QCOMPARE(undone, 1);
    }

    void closingTheWindowIsAnnounced()
    {
        MainWindowController controller(m_database.get());
        controller.showWindow();
        QSignalSpy closed(&controller, &MainWindowController::windowClosedByUser);
        // The controller closing it, as disposal does, is not the user's request.
        controller.close();
        QVERIFY(closed.isEmpty());
        controller.showWindow();
        // The window system or the close item is.
        controller.window()->close();
        QCOMPARE(closed.size(), 1);
        controller.dispose();
        QCOMPARE(closed.size(), 1);
    }
};

LORVENDALE_TEST_MAIN(MainWindowControllerTest)
#include "tst_mainwindowcontroller.moc"
