#include "sidebar/SidebarFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Diagram.h"
#include "Core/model/MailElement.h"
#include "Core/model/PredicateSearch.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/search/calendar/SelectionCalendarFlowViewController.h"
#include "MacOS/search/navigation/EnterDateSheetController.h"
#include "MacOS/search/navigation/MainWindowQuickNavigationController.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "MacOS/search/sidebar/SelectionViewTable.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/ClassRegistry.h"

#include <QMenu>
#include <QTest>

using namespace sidebartest;

// Stands in for the day page: shows the day of its descriptor and notes the boxes asked for.
class NavigationDayPage : public appkit::ViewController, public DescriptorInitializable, public DisplayingDayPage, public DayPage {
    Q_OBJECT
public:
    Q_INVOKABLE NavigationDayPage() { last = this; }

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
        auto* diary = managed ? dynamic_cast<Diary*>(managed->object()) : nullptr;
        const QDateTime date = descriptor->stateValue(QStringLiteral("Date")).toDateTime();
        m_day = diary && date.isValid() ? diary->dayWithDate(date) : nullptr;
        return diary != nullptr;
    }
    Day* currentDay() const override { return m_day; }
    QDateTime calendarDay() const override { return m_day ? m_day->date() : QDateTime(); }
    QMetaObject::Connection observeCurrentDay(QObject* receiver, std::function<void()> handler) override
    {
        return connect(this, &NavigationDayPage::currentDayChanged, receiver, std::move(handler));
    }
    bool selectElementOfClass(const store::EntityClass& kind) override
    {
        selectedKinds.append(&kind);
        return true;
    }
    void showNoDay()
    {
        m_day = nullptr;
        Q_EMIT currentDayChanged();
    }

    QList<const store::EntityClass*> selectedKinds;
    static inline QPointer<NavigationDayPage> last;

Q_SIGNALS:
    void currentDayChanged();

protected:
    QWidget* loadView() override { return new QWidget; }

private:
    Day* m_day = nullptr;
};

// Stands in for the search page: a result day is shown, but the days are not stepped through.
class NavigationSearchPage : public NavigationDayPage {
    Q_OBJECT
public:
    Q_INVOKABLE NavigationSearchPage() = default;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
        auto* search = managed ? dynamic_cast<Search*>(managed->object()) : nullptr;
        return search && NavigationDayPage::initWithDescriptor(
                             ManagedObjectViewDescriptor::make({{QStringLiteral("Date"), day(2019, 6, 1)}}, QStringLiteral("DayViewController"), search->diary()));
    }
    std::optional<bool> enableNavigationButtons() const override { return false; }
};

// Stands in for the diagram page, which shows no day.
class NavigationDiagramPage : public appkit::ViewController, public DescriptorInitializable {
    Q_OBJECT
public:
    Q_INVOKABLE NavigationDiagramPage() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer&) override { return true; }

protected:
    QWidget* loadView() override { return new QWidget; }
};

// The toolbar's day navigation and jump menu, and the go-to-date sheet, in the main window.
class QuickNavigationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;
    std::unique_ptr<MainWindowController> m_window;

    SelectionViewController* sidebar() const { return dynamic_cast<SelectionViewController*>(m_window->selectionViewController()); }
    MainWindowQuickNavigationController* navigation() const
    {
        return dynamic_cast<MainWindowQuickNavigationController*>(m_window->quickNavigationController());
    }
    appkit::SegmentedControl* segments() const { return m_window->mainWindow()->navigationSegmentedControl(); }
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction* item : navigation()->menu()->actions()) {
            if (item != navigation()->quickNavigationTopMenuItem())
                titles.append(item->text());
        }
        return titles;
    }
    QAction* menuItem(const QString& kindId) const
    {
        const QString title = ElementInfo::elementInfoForElementId(kindId)->title();
        for (QAction* item : navigation()->menu()->actions()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }
    static QString titleOf(const char* kindId) { return ElementInfo::elementInfoForElementId(QString::fromLatin1(kindId))->title(); }
    void setLayout(const QStringList& kindIds)
    {
        QVariantList layout;
        for (const QString& id : kindIds)
            layout.append(QVariantMap{{ElementInfo::elementIdKey, id}});
        ElementInfo::elementsConfiguration()->setValue(layout, ElementInfo::defaultElementsKey);
    }
    bool stepsEnabled() const
    {
        return segments()->isEnabledForSegment(MainWindowQuickNavigationController::PreviousDay)
            && segments()->isEnabledForSegment(MainWindowQuickNavigationController::NextDay);
    }
    bool stepsDisabled() const
    {
        return !segments()->isEnabledForSegment(MainWindowQuickNavigationController::PreviousDay)
            && !segments()->isEnabledForSegment(MainWindowQuickNavigationController::NextDay);
    }
    EnterDateSheetController* openDateSheet()
    {
        m_window->mainWindow()->selectDate();
        return qobject_cast<EnterDateSheetController*>(SheetManager::currentSheetManager().innermostSheet());
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<SelectionViewController>();
        registry.registerClass<MainWindowQuickNavigationController>();
        registry.registerClass<EnterDateSheetController>();
        registry.registerClass(QStringLiteral("DayViewController"), &NavigationDayPage::staticMetaObject);
        registry.registerClass(QStringLiteral("SearchViewController"), &NavigationSearchPage::staticMetaObject);
        registry.registerClass(QStringLiteral("DiagramViewController"), &NavigationDiagramPage::staticMetaObject);
        m_fixture = std::make_unique<SidebarFixture>();
    }

    void init()
    {
        m_fixture->empty();
        setLayout({QStringLiteral("Text"), QStringLiteral("Weather"), QStringLiteral("Mail")});
        m_window = std::make_unique<MainWindowController>(&m_fixture->database());
        m_window->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
        QVERIFY(sidebar());
        QVERIFY(navigation());
    }

    void cleanup()
    {
        if (m_window)
            m_window->dispose();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        ElementInfo::resetDefaultElements();
        m_fixture.reset();
    }

    // The menu lists the kinds of the layout while a page shows a day, and only then; the
    // previous and next day are offered only where the page steps through days.
    void theMenuFollowsWhatIsShown()
    {
        Diagram* diagram = m_fixture->addDiagram(QStringLiteral("Moods"), 0);
        PredicateSearch* search = m_fixture->addSearch(QStringLiteral("Rain"), 0);
        m_fixture->save();
        // A kind the registry does not know is left out; the others keep consecutive tags.
        setLayout({QStringLiteral("Text"), QStringLiteral("Weather"), QStringLiteral("Unknown"), QStringLiteral("Mail")});
        sidebar()->selectDay(day(2020, 5, 5));

        const QStringList kinds{titleOf("Text"), titleOf("Weather"), titleOf("Mail")};
        QCOMPARE(menuTitles(), kinds);
        QCOMPARE(MainWindowQuickNavigationController::tagOf(menuItem(QStringLiteral("Mail"))), 2);
        QVERIFY(!menuItem(QStringLiteral("Mail"))->icon().isNull());
        QCOMPARE(navigation()->icons().value(QStringLiteral("Mail")).size(), QSize(16, 16));
        QVERIFY(navigation()->switchToCategoryToolbarItem()->reallyEnabled());
        QVERIFY(stepsEnabled());

        // Another day: the same kinds in the same order.
        sidebar()->selectDay(day(2020, 5, 6));
        QCOMPARE(menuTitles(), kinds);
        QVERIFY(stepsEnabled());

        // A diagram shows no day.
        QVERIFY(sidebar()->selectDiagram(diagram));
        QVERIFY(menuTitles().isEmpty());
        QVERIFY(!navigation()->quickNavigationElements());
        QVERIFY(!navigation()->switchToCategoryToolbarItem()->reallyEnabled());
        QVERIFY(!navigation()->switchToCategoryToolbarItem()->view()->isEnabled());
        QVERIFY(stepsDisabled());
        QVERIFY(segments()->isEnabledForSegment(MainWindowQuickNavigationController::Today));
        // Updating the toolbar does not enable the jump menu behind the decision.
        navigation()->switchToCategoryToolbarItem()->view()->setEnabled(true);
        navigation()->switchToCategoryToolbarItem()->validate();
        QVERIFY(!navigation()->switchToCategoryToolbarItem()->view()->isEnabled());

        // The search page shows a result day: the menu works, the steps do not.
        QVERIFY(sidebar()->selectSearch(search));
        QCOMPARE(menuTitles(), kinds);
        QVERIFY(navigation()->switchToCategoryToolbarItem()->reallyEnabled());
        QVERIFY(stepsDisabled());
        QVERIFY(!m_window->mainWindow()->validateMenuItem(MainWindow::Item::ShowNextDay));

        // A page that loses its day empties the menu.
        sidebar()->selectDay(day(2020, 5, 6));
        NavigationDayPage::last->showNoDay();
        QVERIFY(menuTitles().isEmpty());
        QVERIFY(!navigation()->switchToCategoryToolbarItem()->reallyEnabled());
        QVERIFY(stepsDisabled());
        QVERIFY(segments()->isEnabledForSegment(MainWindowQuickNavigationController::Today));
    }

    // A kind chosen from the menu is brought into view on the page shown; with nothing shown,
    // today's page is shown first.
    void choosingAKindGoesToItsBox()
    {
        sidebar()->selectDay(day(2020, 5, 5));
        QPointer<NavigationDayPage> page = NavigationDayPage::last;
        menuItem(QStringLiteral("Mail"))->trigger();
        QCOMPARE(page->selectedKinds, (QList<const store::EntityClass*>{&MailElement::staticEntityClass()}));

        // Nothing shown after the day page: the menu stays as it was, and works.
        m_window->setViewDescriptor(nullptr);
        QCOMPARE(menuTitles().size(), 3);
        menuItem(QStringLiteral("Text"))->trigger();
        QCOMPARE(sidebar()->selectedDay(), DateAdditions::currentDiaryDateWithZeroTime());
        QVERIFY(NavigationDayPage::last != page);
        QCOMPARE(NavigationDayPage::last->calendarDay(), DateAdditions::currentDiaryDateWithZeroTime());
        QCOMPARE(NavigationDayPage::last->selectedKinds, (QList<const store::EntityClass*>{&TextElement::staticEntityClass()}));
    }

    // The previous and next day are one calendar day away, across the ends of months and years,
    // whether the day holds anything or not; the sidebar's calendars follow.
    void steppingDaysAcrossMonthsAndYears_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDateTime>("to");
        QTest::newRow("into a new year") << day(2019, 12, 31) << true << day(2020, 1, 1);
        QTest::newRow("back into the old year") << day(2020, 1, 1) << false << day(2019, 12, 31);
        QTest::newRow("into the next month") << day(2020, 1, 31) << true << day(2020, 2, 1);
        QTest::newRow("back to a leap day") << day(2020, 3, 1) << false << day(2020, 2, 29);
        QTest::newRow("past February without a leap day") << day(2021, 2, 28) << true << day(2021, 3, 1);
    }
    void steppingDaysAcrossMonthsAndYears()
    {
        QFETCH(QDateTime, from);
        QFETCH(bool, forward);
        QFETCH(QDateTime, to);
        sidebar()->selectDay(from);
        QVERIFY(m_window->mainWindow()->validateMenuItem(forward ? MainWindow::Item::ShowNextDay : MainWindow::Item::ShowPreviousDay));
        // Through the toolbar's segment, as the user clicks it.
        segments()->setSelectedSegment(forward ? MainWindowQuickNavigationController::NextDay : MainWindowQuickNavigationController::PreviousDay);
        m_window->mainWindow()->navigationAction();
        QCOMPARE(sidebar()->selectedDay(), to);
        QCOMPARE(NavigationDayPage::last->calendarDay(), to);
        QList<QDateTime> months;
        for (MonthCalendarController* calendar : sidebar()->calendarFlow()->monthCalendarControllers())
            months.append(calendar->month());
        QVERIFY(months.contains(DateAdditions::dateWithYear(to.date().year(), to.date().month(), 1)));
        // And back again through the menu command.
        if (forward)
            m_window->mainWindow()->showPreviousDay();
        else
            m_window->mainWindow()->showNextDay();
        QCOMPARE(sidebar()->selectedDay(), from);
    }

    // The go-to-date sheet opens on the date chosen last (today the first time); choosing a
    // date keeps it and shows that day in one step, cancelling keeps nothing.
    void goToDateShowsTheChosenDay()
    {
        ConfigurationNode(EnterDateSheetController::appConfigurationKey).setValue(QVariant(), EnterDateSheetController::lastSelectedDateKey);
        sidebar()->selectDay(day(2024, 7, 7));
        QVERIFY(m_window->mainWindow()->validateMenuItem(MainWindow::Item::SelectDate));

        EnterDateSheetController* sheet = openDateSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->pickedDate(), DateAdditions::currentDiaryDateWithZeroTime());
        sheet->datePicker()->setDate(QDate(2015, 3, 14));
        sheet->selectButton()->click();
        QTRY_VERIFY(!SheetManager::currentSheetManager().innermostSheet());
        QCOMPARE(sidebar()->selectedDay(), day(2015, 3, 14));
        QCOMPARE(NavigationDayPage::last->calendarDay(), day(2015, 3, 14));
        QCOMPARE(ConfigurationNode(EnterDateSheetController::appConfigurationKey).value(EnterDateSheetController::lastSelectedDateKey).toDateTime(),
                 day(2015, 3, 14));

        sheet = openDateSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->pickedDate(), day(2015, 3, 14));
        sheet->datePicker()->setDate(QDate(2016, 1, 1));
        sheet->cancelButton()->click();
        QTRY_VERIFY(!SheetManager::currentSheetManager().innermostSheet());
        QCOMPARE(sidebar()->selectedDay(), day(2015, 3, 14));
        QCOMPARE(ConfigurationNode(EnterDateSheetController::appConfigurationKey).value(EnterDateSheetController::lastSelectedDateKey).toDateTime(),
                 day(2015, 3, 14));
    }
};

LORVENDALE_TEST_MAIN(QuickNavigationTest)
#include "tst_quicknavigation.moc"
