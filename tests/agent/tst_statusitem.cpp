#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/agent/StatusItemDelegate.h"
#include "MacOS/agent/menubar/MenuBarView.h"
#include "MacOS/agent/menubar/MenuBarViewController.h"
#include "MacOS/agent/statusitem/StatusItemController.h"
#include "MacOS/agent/statusitem/StatusItemIcon.h"
#include "MacOS/agent/statusitem/StatusItemPanel.h"
#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// A menu view whose highlight the test sets; it stands in for the kinds' own views.
class StandInMenuBarViewController : public MenuBarViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit StandInMenuBarViewController(ElementInfo* elementInfo, QObject* parent = nullptr)
        : MenuBarViewController(elementInfo, parent)
    {
        ++made;
    }
    ~StandInMenuBarViewController() override { ++gone; }

    void dispose() override
    {
        ++disposed;
        MenuBarViewController::dispose();
    }

    static inline int made = 0;
    static inline int gone = 0;
    static inline int disposed = 0;

protected:
    QWidget* loadView() override
    {
        auto* view = new MenuBarView;
        view->setFixedSize(200, 40);
        return view;
    }
};

class CountingDelegate : public StatusItemDelegate {
public:
    void statusItemClickedQuitMenu() override { ++quits; }
    void statusItemClickedPreferencesMenu() override { ++preferences; }
    void statusItemClickedDiaryMenu() override { ++diaries; }
    int quits = 0;
    int preferences = 0;
    int diaries = 0;
};

// The status item: its badge, the views that follow the page layout, its panel and commands.
class StatusItemTest : public QObject {
    Q_OBJECT

private:
    ConfigurationNode m_general{StatusItemController::generalNodeKey};
    CountingDelegate m_delegate;

    static void useLayout(const QStringList& elementIds)
    {
        QVariantList kinds;
        for (const QString& elementId : elementIds)
            kinds.append(QVariantMap{{ElementInfo::elementIdKey, elementId}});
        ElementInfo::elementsConfiguration()->setValue(kinds, ElementInfo::defaultElementsKey);
    }

    static QStringList idsOf(const QList<MenuBarViewController*>& controllers)
    {
        QStringList ids;
        for (const MenuBarViewController* controller : controllers)
            ids.append(controller->elementInfo()->id());
        return ids;
    }

    static void highlight(StatusItemController& item, int count)
    {
        const QList<MenuBarViewController*> controllers = item.menuBars();
        for (int index = 0; index < controllers.size(); ++index)
            controllers.at(index)->setHighlighted(index < count);
    }

    // The colour in the middle of the badge, below the count's digits.
    static QColor badgePixel(const QImage& icon) { return icon.pixelColor(6, icon.height() - 3); }

    static void save(const QImage& image, const QString& name)
    {
        const QString folder = QDir(QStringLiteral(LORVENDALE_TEST_OUTPUT)).filePath(QStringLiteral("statusitem"));
        QDir().mkpath(folder);
        QVERIFY(image.scaled(image.size() * 8, Qt::KeepAspectRatio, Qt::FastTransformation).save(QDir(folder).filePath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before the registry first looks the kinds' classes up.
        for (const char* name : {"TextMenuBarViewController", "CameraImageMenuBarViewController", "ScreenCaptureMenuBarViewController", "FeelingMenuBarViewController"})
            foundation::ClassRegistry::shared().registerClass(QString::fromLatin1(name), &StandInMenuBarViewController::staticMetaObject);
        QVERIFY(ElementInfo::elementInfoForElementId(QStringLiteral("Feeling"))->menuBarViewControllerClass());
    }

    void init()
    {
        m_general.setValue(QVariant(), StatusItemController::showIconBadgeKey);
        m_general.setValue(QVariant(), StatusItemController::flashIconBadgeKey);
        useLayout({QStringLiteral("Text"), QStringLiteral("Mail"), QStringLiteral("Feeling"), QStringLiteral("CameraImage"), QStringLiteral("ScreenCapture")});
    }

    void theBadgeCountsTheHighlightedViews_data()
    {
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<QVariant>("showBadge");
        QTest::addColumn<QVariant>("flashBadge");
        QTest::addColumn<QColor>("badge");
        QTest::addColumn<bool>("blinking");
        QTest::addColumn<QString>("picture");
        const QColor none;
        QTest::newRow("none highlighted") << 0 << QVariant() << QVariant() << none << false << "none.png";
        QTest::newRow("three, settings unset") << 3 << QVariant() << QVariant() << QColor(Qt::red) << true << "three-blinking.png";
        QTest::newRow("three, not flashing") << 3 << QVariant() << QVariant(false) << QColor(Qt::blue) << false << "three-steady.png";
        QTest::newRow("three, no badge") << 3 << QVariant(false) << QVariant() << none << true << "three-hidden.png";
        QTest::newRow("one, no badge and not flashing") << 1 << QVariant(false) << QVariant(false) << none << false << "one-hidden.png";
    }

    void theBadgeCountsTheHighlightedViews()
    {
        QFETCH(int, highlighted);
        QFETCH(QVariant, showBadge);
        QFETCH(QVariant, flashBadge);
        QFETCH(QColor, badge);
        QFETCH(bool, blinking);
        QFETCH(QString, picture);
        m_general.setValue(showBadge, StatusItemController::showIconBadgeKey);
        m_general.setValue(flashBadge, StatusItemController::flashIconBadgeKey);
        StatusItemController item(&m_delegate, false);
        highlight(item, highlighted);
        QCOMPARE(item.highlightedCount(), highlighted);
        QCOMPARE(item.isBlinking(), blinking);
        const QImage icon = item.icon();
        save(icon, picture);
        QCOMPARE(icon.size(), QSize(StatusItemIcon::size, StatusItemIcon::size));
        if (badge.isValid())
            QCOMPARE(badgePixel(icon), badge);
        else
            QCOMPARE(icon, StatusItemIcon::menuBarIcon(false).convertToFormat(icon.format()));
    }

    void aBlinkingBadgeTurnsOrangeAndBackEveryHalfSecond()
    {
        StatusItemController item(&m_delegate, false);
        highlight(item, 2);
        QVERIFY(item.isBlinking());
        QCOMPARE(item.blinkState(), 0);
        QCOMPARE(badgePixel(item.icon()), QColor(Qt::red));
        // The timer itself, not a call of ours.
        QSignalSpy turns(&item, &StatusItemController::menuVisibleChanged);
        QTRY_COMPARE_WITH_TIMEOUT(item.blinkState(), 1, 5000);
        QCOMPARE(badgePixel(item.icon()), QColor(255, 128, 0));
        save(item.icon(), QStringLiteral("two-orange.png"));
        QTRY_COMPARE_WITH_TIMEOUT(item.blinkState(), 0, 5000);
        QCOMPARE(badgePixel(item.icon()), QColor(Qt::red));

        // Once nothing waits, the plain icon comes back and the timer stops.
        highlight(item, 0);
        QVERIFY(!item.isBlinking());
        QCOMPARE(item.blinkState(), 0);
        QCOMPARE(item.icon(), StatusItemIcon::menuBarIcon(false).convertToFormat(item.icon().format()));
    }

    void changingTheSettingsRedrawsAtOnce()
    {
        StatusItemController item(&m_delegate, false);
        highlight(item, 1);
        QVERIFY(item.isBlinking());
        m_general.setValue(false, StatusItemController::flashIconBadgeKey);
        QTRY_VERIFY(!item.isBlinking());
        QCOMPARE(badgePixel(item.icon()), QColor(Qt::blue));
        m_general.setValue(false, StatusItemController::showIconBadgeKey);
        QTRY_COMPARE(item.icon(), StatusItemIcon::menuBarIcon(false).convertToFormat(item.icon().format()));
    }

    void theViewsFollowThePageLayout()
    {
        StandInMenuBarViewController::made = 0;
        StandInMenuBarViewController::gone = 0;
        StandInMenuBarViewController::disposed = 0;
        StatusItemController item(&m_delegate, false);
        // Mail has no menu view: it adds nothing, not even a place.
        QCOMPARE(idsOf(item.menuBars()), (QStringList{QStringLiteral("Text"), QStringLiteral("Feeling"), QStringLiteral("CameraImage"), QStringLiteral("ScreenCapture")}));
        QCOMPARE(StandInMenuBarViewController::made, 4);
        MenuBarViewController* feeling = item.menuBars().at(1);
        QCOMPARE(feeling->index(), quint64(1));

        // Moved: the same controller at its new place. Removed: disposed. Added: a new one.
        useLayout({QStringLiteral("ScreenCapture"), QStringLiteral("Feeling"), QStringLiteral("Mail"), QStringLiteral("Text")});
        QCOMPARE(idsOf(item.menuBars()), (QStringList{QStringLiteral("ScreenCapture"), QStringLiteral("Feeling"), QStringLiteral("Text")}));
        QCOMPARE(item.menuBars().at(1), feeling);
        QCOMPARE(feeling->index(), quint64(1));
        QCOMPARE(item.menuBars().at(2)->index(), quint64(2));
        QCOMPARE(StandInMenuBarViewController::made, 4);
        QCOMPARE(StandInMenuBarViewController::disposed, 1);
        QTRY_COMPARE(StandInMenuBarViewController::gone, 1);

        useLayout({QStringLiteral("Feeling"), QStringLiteral("CameraImage")});
        QCOMPARE(idsOf(item.menuBars()), (QStringList{QStringLiteral("Feeling"), QStringLiteral("CameraImage")}));
        QCOMPARE(item.menuBars().first(), feeling);
        QCOMPARE(StandInMenuBarViewController::made, 5);

        // A highlight of a view that left counts no more.
        feeling->setHighlighted(true);
        QCOMPARE(item.highlightedCount(), 1);
        useLayout({QStringLiteral("CameraImage")});
        QCOMPARE(item.highlightedCount(), 0);
    }

    void thePanelLendsTheViewsWhileItIsOpen()
    {
        StatusItemController item(&m_delegate, false);
        QSignalSpy visibility(&item, &StatusItemController::menuVisibleChanged);
        highlight(item, 1);
        item.popUpMenuOnStatusItem();
        QVERIFY(item.menuVisible());
        QCOMPARE(visibility.size(), 1);
        StatusItemPanel* panel = item.panel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->itemCount(), 4);
        QStringList titles;
        for (const QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("title")))
            titles.append(label->text());
        QCOMPARE(titles, (QStringList{QStringLiteral("Text"), QStringLiteral("Feeling"), QStringLiteral("Camera Pictures"), QStringLiteral("Screen Captures")}));
        for (MenuBarViewController* controller : item.menuBars())
            QCOMPARE(controller->view()->parentWidget(), panel);
        // The open icon, with the badge.
        QCOMPARE(item.icon().pixelColor(StatusItemIcon::size - 3, 10), StatusItemIcon::menuBarIcon(true).pixelColor(StatusItemIcon::size - 3, 10));
        QImage shot = panel->grab().toImage();
        save(shot, QStringLiteral("panel.png"));

        // A view asks the menu to close: its view comes back, the plain icon too.
        item.menuBars().first()->closeMenu();
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(!item.menuVisible());
        QCOMPARE(visibility.size(), 2);
        QCOMPARE(panel->itemCount(), 0);
        for (MenuBarViewController* controller : item.menuBars())
            QVERIFY(controller->view()->parentWidget() == nullptr);
        QCOMPARE(item.icon().pixelColor(StatusItemIcon::size - 3, 10), StatusItemIcon::menuBarIcon(false).pixelColor(StatusItemIcon::size - 3, 10));
    }

    // The layout changes while the panel is open (the main program set it, say): the open panel
    // shows the new views at once, and lends and gives back only those.
    void anOpenPanelFollowsThePageLayout()
    {
        StatusItemController item(&m_delegate, false);
        useLayout({QStringLiteral("Text")});
        item.popUpMenuOnStatusItem();
        StatusItemPanel* panel = item.panel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->itemCount(), 1);
        const QPointer<QWidget> textView = item.menuBars().first()->view();

        useLayout({QStringLiteral("Feeling"), QStringLiteral("CameraImage")});
        QVERIFY(panel->isVisible());
        QStringList titles;
        for (const QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("title")))
            titles.append(label->text());
        QCOMPARE(titles, (QStringList{QStringLiteral("Feeling"), QStringLiteral("Camera Pictures")}));
        for (MenuBarViewController* controller : item.menuBars())
            QCOMPARE(controller->view()->parentWidget(), panel);
        // The view of the kind that left is no longer the panel's.
        QVERIFY(!textView || textView->parentWidget() != panel);

        item.closeMenu();
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(panel->itemCount(), 0);
    }

    void theCommandsReachTheDelegate()
    {
        CountingDelegate delegate;
        StatusItemController item(&delegate, false);
        item.menu()->findChild<QAction*>(QStringLiteral("diary"))->trigger();
        item.menu()->findChild<QAction*>(QStringLiteral("preferences"))->trigger();
        QCOMPARE(delegate.diaries, 1);
        QCOMPARE(delegate.preferences, 1);
        item.menu()->findChild<QAction*>(QStringLiteral("panel"))->trigger();
        QVERIFY(item.panel()->isVisible());
        QTest::mouseClick(item.panel()->quitButton(), Qt::LeftButton);
        QCOMPARE(delegate.quits, 1);
        QTRY_VERIFY(!item.panel()->isVisible());
        QCOMPARE(item.panel()->openButton()->text(), QStringLiteral("Open Lorvendale"));
    }

    void aHighlightedViewIsMarkedOnBothEdges()
    {
        MenuBarView view;
        view.resize(120, 40);
        view.setAutoFillBackground(true);
        view.setPalette(QPalette(Qt::white));
        const auto red = [](const QImage& image, int x, int y) {
            const QColor color = image.pixelColor(x, y);
            return color.red() > 150 && color.green() < 100;
        };
        QImage plain = view.grab().toImage();
        QVERIFY(!red(plain, 1, 20) && !red(plain, 118, 20));
        view.setHighlighted(true);
        QImage marked = view.grab().toImage();
        save(marked, QStringLiteral("marked-view.png"));
        for (int y : {2, 20, 37}) {
            QVERIFY2(red(marked, 1, y), qPrintable(QString::number(y)));
            QVERIFY2(red(marked, 118, y), qPrintable(QString::number(y)));
        }
        QVERIFY(!red(marked, 60, 20));
        view.setHighlighted(false);
        QCOMPARE(view.grab().toImage(), plain);
    }

    void replacingTheViewMovesTheHighlight()
    {
        StandInMenuBarViewController controller(ElementInfo::elementInfoForElementId(QStringLiteral("Feeling")));
        auto* view = qobject_cast<MenuBarView*>(controller.view());
        QVERIFY(view);
        controller.setHighlighted(true);
        QVERIFY(view->highlighted());
        controller.setHighlighted(false);
        QVERIFY(!view->highlighted());
    }
};

LORVENDALE_TEST_MAIN(StatusItemTest)
#include "tst_statusitem.moc"
