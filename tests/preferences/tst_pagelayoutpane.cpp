#include "PreferenceTestSupport.h"

#include "../daypage/DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/framework/DaemonDataCollector.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/preferences/configuration/ElementInfoConfigurationSheetController.h"
#include "MacOS/preferences/pagelayout/AddDefaultElementToUserDefaultsMenu.h"
#include "MacOS/preferences/pagelayout/DefaultElementsConfigurationTableView.h"
#include "MacOS/preferences/pagelayout/DefaultElementsConfigurationViewController.h"
#include "MacOS/preferences/pagelayout/ElementConfigurationViewItem.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace daypagetest;

namespace {

QStringList& events()
{
    static QStringList lines;
    return lines;
}

// Stands in for a kind's settings view: notes what it was given; its close can be refused.
class StandInConfigurationView : public ElementConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE StandInConfigurationView() = default;
    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override
    {
        lastConfigurationKey = configuration ? configuration->domain() : QString();
        lastDiary = diary;
        return true;
    }
    bool willClose() override
    {
        ++askedToClose;
        return allowClose;
    }

    static inline QString lastConfigurationKey;
    static inline Diary* lastDiary = nullptr;
    static inline bool allowClose = true;
    static inline int askedToClose = 0;

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->resize(320, 140);
        return view;
    }
};

// The diagrams part's creator of the calendar kind's default diagram.
class CalendarDiagramCreator : public QObject, public DefaultDiagramCreating {
    Q_OBJECT
public:
    Q_INVOKABLE CalendarDiagramCreator() = default;
    void createDefaultDiagramsInDiary(Diary* diary) override
    {
        store::ManagedObject* diagram = diary->managedObjectContext()->insertNewObject(QStringLiteral("Diagram"));
        diagram->setValue(QStringLiteral("title"), QStringLiteral("Calendar"));
        diagram->setToOne(QStringLiteral("diary"), diary);
    }
};

// A creator class that offers nothing of what a creator does.
class MuteDiagramCreator : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE MuteDiagramCreator() = default;
};

// The collector of several kinds, noting its starts and stops by kind.
class RecordingCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RecordingCollector(QObject* parent = nullptr) : DaemonDataCollector(parent) {}
    void start() override
    {
        DaemonDataCollector::start();
        events().append(QStringLiteral("start ") + elementInfo()->id());
    }
    void stop() override
    {
        DaemonDataCollector::stop();
        events().append(QStringLiteral("stop ") + elementInfo()->id());
    }
};

QStringList allKinds()
{
    QStringList ids;
    for (ElementInfo* info : ElementInfo::elementInfos())
        ids.append(info->id());
    return ids;
}

QStringList kindsOfMenu(QMenu* menu, bool enabled)
{
    QStringList ids;
    for (QAction* action : menu->actions()) {
        if (action->isEnabled() == enabled)
            ids.append(action->objectName());
    }
    return ids;
}

int diagramCount(store::Context& context)
{
    store::FetchRequest request;
    request.entity = context.model().entity(QStringLiteral("Diagram"));
    return int(context.execute(request).value_or(QList<store::ManagedObject*>()).size());
}

QStringList collectorKinds(const DaemonDataCollectorManager& manager)
{
    QStringList kinds;
    for (DaemonDataCollector* collector : manager.collectors())
        kinds.append(collector->elementInfo()->id());
    return kinds;
}

} // namespace

// The page layout pane: adding, removing, reordering and resetting the kinds of the page, the
// settings sheet of a kind, and the day page and the collectors that follow the layout.
class PageLayoutPaneTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DayPageFixture> m_fixture;
    std::unique_ptr<appkit::Window> m_window;
    std::unique_ptr<DefaultElementsConfigurationViewController> m_pane;
    int m_beeps = 0;

    QWidget* window() const { return m_window.get(); }
    DefaultElementsConfigurationTableView* table() const { return m_pane->table(); }

    void showPane(Diary* diary)
    {
        m_window = std::make_unique<appkit::Window>();
        m_pane = std::make_unique<DefaultElementsConfigurationViewController>(diary);
        m_window->resize(m_pane->view()->size());
        m_window->setContentView(m_pane->view());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void closePane()
    {
        DisposeCenter::sharedCenter().disposeRef(&m_pane);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList shownKinds() const
    {
        QStringList ids;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            ids.append(m_pane->itemAtRow(row)->elementInfo()->id());
        return ids;
    }

    void selectRows(const QList<int>& rows)
    {
        QList<qsizetype> indexes(rows.cbegin(), rows.cend());
        m_pane->arrayController()->setSelectionIndexes(indexes);
    }

    void addFromMenu(const QString& id)
    {
        for (QAction* action : m_pane->addMenu()->actions()) {
            if (action->objectName() == id)
                action->trigger();
        }
    }

    QPoint rowPoint(int row, bool lowerHalf = false) const
    {
        const QRect cell = table()->visualRect(table()->model()->index(row, 1));
        return QPoint(cell.center().x(), lowerHalf ? cell.bottom() - 2 : cell.top() + 2);
    }

    bool dropOnTable(QMimeData* contents, const QPoint& point)
    {
        QDragEnterEvent enter(point, Qt::MoveAction, contents, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table()->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(point, Qt::MoveAction, contents, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table()->viewport(), &drop);
        return drop.isAccepted();
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("WeatherConfigurationViewController"), &StandInConfigurationView::staticMetaObject);
        registry.registerClass(QStringLiteral("MusicElementConfigurationViewController"), &StandInConfigurationView::staticMetaObject);
        registry.registerClass<CalendarDiagramCreator>();
        registry.registerClass(QStringLiteral("ComputerUsageDiagramCreator"), &MuteDiagramCreator::staticMetaObject);
        registry.registerClass(QStringLiteral("WeatherDataCollector"), &RecordingCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("MusicCollector"), &RecordingCollector::staticMetaObject);
        registry.registerClass(QStringLiteral("DaemonCalendarDataCollector"), &RecordingCollector::staticMetaObject);
        registerElementViewClasses();
        appkit::setBeepHandler([this] { ++m_beeps; });
        m_fixture = std::make_unique<DayPageFixture>();
    }

    void cleanupTestCase()
    {
        appkit::setBeepHandler({});
        m_fixture.reset();
    }

    void init()
    {
        setLayout({QStringLiteral("Text"), QStringLiteral("Weather"), QStringLiteral("Feeling"), QStringLiteral("Photo"), QStringLiteral("Topic")});
        m_beeps = 0;
        events().clear();
        StandInConfigurationView::allowClose = true;
        StandInConfigurationView::askedToClose = 0;
        showPane(m_fixture->diary());
    }

    void cleanup()
    {
        closePane();
        m_fixture->context().rollback();
    }

    void theListShowsTheLayoutWithASignForKindsWithSettings()
    {
        QCOMPARE(shownKinds(), layout());
        // The bar under the list holds its three buttons side by side.
        QCOMPARE(m_pane->buttonBar()->items().size(), 3);
        QCOMPARE(m_pane->buttonBar()->height(), m_pane->buttonBar()->defaultHeight());
        QCOMPARE(m_pane->buttonBar()->y(), table()->geometry().bottom() + 1);
        for (ButtonBarItem* button : m_pane->buttonBar()->items()) {
            QVERIFY(!button->image().isNull());
            QVERIFY(button->frame().width() > button->image().width());
            QVERIFY(m_pane->buttonBar()->rect().contains(button->frame().toAlignedRect()));
        }
        ElementConfigurationViewItem* text = m_pane->itemAtRow(0);
        QCOMPARE(text->title(), ElementInfo::elementInfoForElementId(QStringLiteral("Text"))->title());
        QVERIFY(!text->userDescription().isEmpty());
        QVERIFY(!text->image().isNull());
        QVERIFY(text->configurationImage().isNull());
        QVERIFY(!m_pane->itemAtRow(1)->configurationImage().isNull());
        // The same entry gives the same row object each time the layout changes.
        ElementConfigurationViewItem* weather = m_pane->itemAtRow(1);
        setLayout({QStringLiteral("Weather"), QStringLiteral("Text")});
        QTRY_COMPARE(shownKinds(), (QStringList{"Weather", "Text"}));
        QCOMPARE(m_pane->itemAtRow(0), weather);
        QCOMPARE(DefaultElementsConfigurationViewItemValueTransformer::itemForEntry(QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Text")}}), text);
    }

    void reordering_data()
    {
        QTest::addColumn<QList<int>>("dragged");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("rows 0 and 2 above row 4") << QList<int>{0, 2} << 4 << QList<int>{1, 3, 0, 2, 4};
        QTest::newRow("onto its own place") << QList<int>{2} << 2 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("just below itself") << QList<int>{2} << 3 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("last to the top") << QList<int>{4} << 0 << QList<int>{4, 0, 1, 2, 3};
        QTest::newRow("first to the end") << QList<int>{0} << 5 << QList<int>{1, 2, 3, 4, 0};
        QTest::newRow("dragged out of order") << QList<int>{3, 1} << 0 << QList<int>{1, 3, 0, 2, 4};
        QTest::newRow("an index beyond the layout") << QList<int>{1, 7} << 0 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("a row beyond the layout") << QList<int>{0} << 40 << QList<int>{1, 2, 3, 4, 0};
    }

    void reordering()
    {
        QFETCH(QList<int>, dragged);
        QFETCH(int, row);
        QFETCH(QList<int>, order);
        const QVariantList layout{0, 1, 2, 3, 4};
        QVariantList expected;
        for (int index : std::as_const(order))
            expected.append(index);
        QCOMPARE(DefaultElementsConfigurationViewController::layoutByMoving(layout, dragged, row), expected);
    }

    // Rows written by the list's drag and dropped back onto it, as the desktop delivers them.
    void draggingRowsWithinTheListReordersThePage()
    {
        QMimeData contents;
        QVERIFY(m_pane->writeRowsWithIndexes({2, 0}, contents));
        QVERIFY(dropOnTable(&contents, rowPoint(4)));
        QCOMPARE(layout(), (QStringList{"Weather", "Photo", "Text", "Feeling", "Topic"}));
        QTRY_COMPARE(shownKinds(), layout());

        // The lower half of the last row drops below it.
        QMimeData last;
        QVERIFY(m_pane->writeRowsWithIndexes({0}, last));
        QVERIFY(dropOnTable(&last, rowPoint(4, true)));
        QCOMPARE(layout(), (QStringList{"Photo", "Text", "Feeling", "Topic", "Weather"}));
    }

    void dragsOfOtherContentsAreRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("other type") << QStringLiteral("text/plain") << QByteArray("[0]");
        QTest::newRow("not a list") << DefaultElementsConfigurationViewController::draggedType << QByteArray("{\"0\":1}");
        QTest::newRow("not numbers") << DefaultElementsConfigurationViewController::draggedType << QByteArray("[\"Text\"]");
        QTest::newRow("beyond the layout") << DefaultElementsConfigurationViewController::draggedType << QByteArray("[0,9]");
        QTest::newRow("empty") << DefaultElementsConfigurationViewController::draggedType << QByteArray("[]");
    }

    void dragsOfOtherContentsAreRefused()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        const QStringList before = layout();
        QMimeData contents;
        contents.setData(type, data);
        QVERIFY(!dropOnTable(&contents, rowPoint(1)) || layout() == before);
        QVERIFY(!m_pane->acceptDrop(contents, 1));
        QCOMPARE(layout(), before);
    }

    void theAddMenuOffersTheKindsNotOnThePage()
    {
        QStringList missing = allKinds();
        for (const QString& id : layout())
            missing.removeAll(id);
        QCOMPARE(kindsOfMenu(m_pane->addMenu(), true), missing);
        QCOMPARE(m_pane->addMenu()->actions().size(), allKinds().size());
        QVERIFY(m_pane->addButtonBarItem()->enabled());

        setLayout(allKinds());
        QTRY_VERIFY(kindsOfMenu(m_pane->addMenu(), true).isEmpty());
        QVERIFY(!m_pane->addButtonBarItem()->enabled());
        selectRows({3});
        m_pane->removeElement();
        QCOMPARE(kindsOfMenu(m_pane->addMenu(), true), QStringList{allKinds().at(3)});
        QVERIFY(m_pane->addButtonBarItem()->enabled());
    }

    // A kind without settings is appended with its default diagram; one with settings opens
    // them at once.
    void anAddedKindGetsItsDiagramsAndItsSettings()
    {
        const int diagrams = diagramCount(m_fixture->context());
        addFromMenu(QStringLiteral("Calendar"));
        QCOMPARE(layout().last(), QStringLiteral("Calendar"));
        QVERIFY(!kindsOfMenu(m_pane->addMenu(), true).contains(QStringLiteral("Calendar")));
        QCOMPARE(diagramCount(m_fixture->context()), diagrams + 1);
        QVERIFY(!appkit::attachedSheet(window()));
        QTRY_COMPARE(shownKinds().last(), QStringLiteral("Calendar"));

        addFromMenu(QStringLiteral("Music"));
        QCOMPARE(layout().last(), QStringLiteral("Music"));
        ElementInfoConfigurationSheetController* sheet = nullptr;
        QTRY_VERIFY((sheet = preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(window())) != nullptr);
        QCOMPARE(sheet->title(), ElementInfo::elementInfoForElementId(QStringLiteral("Music"))->title());
        QCOMPARE(StandInConfigurationView::lastConfigurationKey, QStringLiteral("Music"));
        QCOMPARE(StandInConfigurationView::lastDiary, m_fixture->diary());
        QCOMPARE(diagramCount(m_fixture->context()), diagrams + 1);
        sheet->closeButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(window()));

        // A creator that does not create is told in the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to add default diagram because creator class is not no responding")));
        addFromMenu(QStringLiteral("ComputerUsage"));
        QCOMPARE(layout().last(), QStringLiteral("ComputerUsage"));
        QCOMPARE(diagramCount(m_fixture->context()), diagrams + 1);
    }

    // The welcome window's pane has no diary: kinds are added without diagrams.
    void withoutADiaryKindsAreAddedWithoutDiagrams()
    {
        closePane();
        showPane(nullptr);
        const int diagrams = diagramCount(m_fixture->context());
        addFromMenu(QStringLiteral("Calendar"));
        QCOMPARE(layout().last(), QStringLiteral("Calendar"));
        QCOMPARE(diagramCount(m_fixture->context()), diagrams);
        addFromMenu(QStringLiteral("Music"));
        QTRY_VERIFY(preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(window()));
        QCOMPARE(StandInConfigurationView::lastDiary, nullptr);
    }

    void theDeleteKeysRemoveTheSelectedKinds_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("delete") << int(Qt::Key_Backspace);
        QTest::newRow("forward delete") << int(Qt::Key_Delete);
    }

    void theDeleteKeysRemoveTheSelectedKinds()
    {
        QFETCH(int, key);
        ElementInfo::elementInfoForElementId(QStringLiteral("Weather"))->configuration()->setValue(QStringLiteral("52.52,13.41"), QStringLiteral("location"));
        selectRows({1, 3});
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key(key));
        QCOMPARE(layout(), (QStringList{"Text", "Feeling", "Topic"}));
        // The removed kinds keep their settings.
        QCOMPARE(ElementInfo::elementInfoForElementId(QStringLiteral("Weather"))->configuration()->value(QStringLiteral("location")),
                 QVariant(QStringLiteral("52.52,13.41")));
        // Another key moves the selection as usual.
        selectRows({0});
        QTest::keyClick(table(), Qt::Key_Down);
        QCOMPARE(m_pane->arrayController()->selectionIndexes(), QList<qsizetype>{1});
        QCOMPARE(layout().size(), 3);
    }

    void theSettingsItemNeedsOneKindWithSettings()
    {
        QVERIFY(!m_pane->settingsButtonBarItem()->enabled());
        QVERIFY(!m_pane->removeButtonBarItem()->enabled());
        selectRows({0});
        QVERIFY(!m_pane->settingsButtonBarItem()->enabled());
        QVERIFY(m_pane->removeButtonBarItem()->enabled());
        selectRows({1});
        QVERIFY(m_pane->settingsButtonBarItem()->enabled());
        selectRows({0, 1});
        QVERIFY(!m_pane->settingsButtonBarItem()->enabled());

        // Double clicks: a kind without settings and empty space beep; one with settings opens them.
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0));
        QCOMPARE(m_beeps, 1);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, table()->viewport()->height() - 3));
        QCOMPARE(m_beeps, 2);
        QVERIFY(!appkit::attachedSheet(window()));
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1));
        QTRY_VERIFY(preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(window()));
        QCOMPARE(m_beeps, 2);
        QCOMPARE(StandInConfigurationView::lastConfigurationKey, QStringLiteral("Weather"));
    }

    // An entry of its own ("GUID") has a node of its own.
    void anEntryWithItsOwnGuidIsConfiguredInItsOwnNode()
    {
        ElementInfo::elementsConfiguration()->setValue(
            QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Weather")}, {ElementInfo::guidKey, QStringLiteral("4711")}}},
            ElementInfo::defaultElementsKey);
        QTRY_COMPARE(table()->model()->rowCount(), 1);
        selectRows({0});
        m_pane->settingsButtonBarItem()->performAction();
        QTRY_VERIFY(appkit::attachedSheet(window()));
        QCOMPARE(StandInConfigurationView::lastConfigurationKey, QStringLiteral("Element_4711"));
    }

    void theSheetAsksItsViewBeforeItCloses()
    {
        selectRows({1});
        StandInConfigurationView::allowClose = false;
        m_pane->showEditSheet();
        ElementInfoConfigurationSheetController* sheet = nullptr;
        QTRY_VERIFY((sheet = preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(window())) != nullptr);
        QPointer<ElementConfigurationViewController> view = sheet->configurationViewController();
        QVERIFY(view);
        sheet->closeButton()->click();
        QCOMPARE(StandInConfigurationView::askedToClose, 1);
        QVERIFY(appkit::attachedSheet(window()));
        // The view's own request closes it without asking.
        view->wantClose();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
        QCOMPARE(StandInConfigurationView::askedToClose, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!view);

        // Allowed, the close button closes it.
        StandInConfigurationView::allowClose = true;
        m_pane->showEditSheet();
        QTRY_VERIFY((sheet = preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(window())) != nullptr);
        sheet->closeButton()->click();
        QTRY_VERIFY(!appkit::attachedSheet(window()));
    }

    void resetAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("reset") << true;
        QTest::newRow("cancelled") << false;
    }

    void resetAsksFirst()
    {
        QFETCH(bool, confirm);
        const QStringList before = layout();
        m_pane->resetButton()->click();
        AlertSheet* alert = nullptr;
        QTRY_VERIFY((alert = preferencetest::attachedSheetController<AlertSheet>(window())) != nullptr);
        QCOMPARE(alert->buttonTitles().size(), 2);
        alert->buttonClicked(confirm ? 0 : 1);
        QTRY_VERIFY(!appkit::attachedSheet(window()));
        QStringList defaults;
        for (const QVariant& entry : ElementInfo::defaultElementsFromText(QString::fromUtf8([] {
                 QFile file(ElementInfo::defaultElementsResource);
                 return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
             }())))
            defaults.append(entry.toMap().value(ElementInfo::elementIdKey).toString());
        QCOMPARE(layout(), confirm ? defaults : before);
        QTRY_COMPARE(shownKinds(), layout());
    }

    // What the pane changes reaches the day page and the collectors of the running program.
    void theLayoutEditedAndResetReachesTheDayPageAndTheCollectors()
    {
        std::unique_ptr<DayViewController> page = m_fixture->makeShownPage(day(2023, 6, 1));
        QVERIFY(page);
        DaemonDataCollectorManager collectors;
        QVERIFY(collectors.initWithDiary(m_fixture->diary()));
        collectors.start();
        QCOMPARE(boxKinds(*page), layout());
        QCOMPARE(collectorKinds(collectors), QStringList{"Weather"});
        QCOMPARE(events(), QStringList{"start Weather"});

        addFromMenu(QStringLiteral("Music"));
        QTRY_VERIFY(appkit::attachedSheet(window()));
        preferencetest::attachedSheetController<ElementInfoConfigurationSheetController>(window())->closeButton()->click();
        QTRY_COMPARE(boxKinds(*page), (QStringList{"Text", "Weather", "Feeling", "Photo", "Topic", "Music"}));
        QCOMPARE(collectorKinds(collectors), (QStringList{"Weather", "Music"}));

        selectRows({1});
        m_pane->removeButtonBarItem()->performAction();
        QTRY_COMPARE(boxKinds(*page), (QStringList{"Text", "Feeling", "Photo", "Topic", "Music"}));
        QCOMPARE(collectorKinds(collectors), QStringList{"Music"});
        QVERIFY(events().contains(QStringLiteral("stop Weather")));

        QMimeData contents;
        m_pane->writeRowsWithIndexes({4}, contents);
        QVERIFY(m_pane->acceptDrop(contents, 0));
        QTRY_COMPARE(boxKinds(*page), (QStringList{"Music", "Text", "Feeling", "Photo", "Topic"}));

        m_pane->resetButton()->click();
        AlertSheet* alert = nullptr;
        QTRY_VERIFY((alert = preferencetest::attachedSheetController<AlertSheet>(window())) != nullptr);
        events().clear();
        alert->buttonClicked(0);
        QTRY_COMPARE(boxKinds(*page), layout());
        QCOMPARE(layout().first(), QStringLiteral("Text"));
        QStringList kinds = collectorKinds(collectors);
        kinds.sort();
        QCOMPARE(kinds, (QStringList{"Calendar", "Music", "Weather"}));
        QVERIFY(events().contains(QStringLiteral("start Calendar")));
        collectors.stop();
        collectors.dispose();
        DisposeCenter::sharedCenter().disposeRef(&page);
    }
};

LORVENDALE_TEST_MAIN(PageLayoutPaneTest)
#include "tst_pagelayoutpane.moc"
