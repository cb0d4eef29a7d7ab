#include "PreferenceTestSupport.h"

#include "../shell/FakeAgentEnvironment.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/preferences/window/AutoUpdatePreferenceViewController.h"
#include "MacOS/preferences/window/GeneralPreferenceValueTransformers.h"
#include "MacOS/preferences/window/GeneralPreferenceViewController.h"
#include "MacOS/preferences/window/PreferenceWindowController.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/agent/DaemonController.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kestromac/KSAutoUpdatePrefPane.h"
#include "platform/system/LoginItems.h"
#include "platform/system/StandardLocations.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

QStringList loginItemPaths()
{
    QStringList paths;
    for (const sys::LoginItem& item : sys::LoginItems().items().value_or(QList<sys::LoginItem>()))
        paths.append(item.programPath);
    return paths;
}

} // namespace

// The preference window: which pane it opens on, how it follows each pane's size, and the
// general and update panes.
class PreferenceWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DiaryDatabaseController> m_database;
    std::unique_ptr<ConfigurationNode> m_general;

    std::unique_ptr<PreferenceWindowController> makeWindow()
    {
        auto controller = std::make_unique<PreferenceWindowController>();
        controller->setAnimatesResize(false);
        controller->initWithDatabase(m_database.get());
        controller->showWindow();
        return controller;
    }

    static void close(std::unique_ptr<PreferenceWindowController>& controller)
    {
        DisposeCenter::sharedCenter().disposeRef(&controller);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    GeneralPreferenceViewController* generalPane(PreferenceWindowController& window)
    {
        window.selectItem(PreferenceWindowController::generalItemIdentifier);
        return qobject_cast<GeneralPreferenceViewController*>(window.currentPane());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_database = std::make_unique<DiaryDatabaseController>();
        QVERIFY(m_database->loadDatabase());
        m_general = std::make_unique<ConfigurationNode>(GeneralPreferenceViewController::nodeKey);
    }

    void cleanupTestCase()
    {
        DisposeCenter::sharedCenter().disposeRef(&m_general);
        m_database->unloadDatabase();
    }

    void init()
    {
        foundation::UserDefaults::standard().remove(PreferenceWindowController::selectedItemDefaultsKey);
        for (const QString& key : {AgentUsage::key, GeneralPreferenceViewController::showIconBadgeKey, GeneralPreferenceViewController::flashIconBadgeKey,
                                   GeneralPreferenceViewController::showCurrentDayAtStartupKey})
            m_general->setValue(QVariant(), key);
        QDir(sys::StandardLocations::autostartDirectory()).removeRecursively();
    }

    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void theWindowOpensOnTheLastChosenPane()
    {
        auto window = makeWindow();
        QCOMPARE(window->toolbarSelectableItemIdentifiers(),
                 (QStringList{PreferenceWindowController::pageConfigurationItemIdentifier, PreferenceWindowController::generalItemIdentifier,
                              PreferenceWindowController::appearanceItemIdentifier, PreferenceWindowController::databaseItemIdentifier,
                              PreferenceWindowController::autoUpdateItemIdentifier}));
        QCOMPARE(window->selectedItemIdentifier(), PreferenceWindowController::pageConfigurationItemIdentifier);
        QCOMPARE(window->currentPane()->metaObject()->className(), "DefaultElementsConfigurationViewController");

        window->toolbarItem(PreferenceWindowController::appearanceItemIdentifier)->trigger();
        QCOMPARE(window->selectedItemIdentifier(), PreferenceWindowController::appearanceItemIdentifier);
        QCOMPARE(window->currentPane()->metaObject()->className(), "AppearancePreferenceViewController");
        close(window);

        // A new window, as after a restart: the remembered pane, built as a click builds it.
        window = makeWindow();
        QCOMPARE(window->selectedItemIdentifier(), PreferenceWindowController::appearanceItemIdentifier);
        QCOMPARE(window->currentPane()->metaObject()->className(), "AppearancePreferenceViewController");
        QVERIFY(window->toolbarItem(PreferenceWindowController::appearanceItemIdentifier)->isChecked());
        close(window);

        // A remembered item the window does not have.
        foundation::UserDefaults::standard().setValue(PreferenceWindowController::selectedItemDefaultsKey, QStringLiteral("Spelling"));
        window = makeWindow();
        QCOMPARE(window->selectedItemIdentifier(), PreferenceWindowController::pageConfigurationItemIdentifier);
        close(window);
    }

    // The items look alike: each has an image that fills the toolbar's image size.
    void everyItemHasAnImageOfTheToolbarsSize()
    {
        auto window = makeWindow();
        const QSize size = window->toolbar()->iconSize();
        for (const QString& identifier : window->toolbarSelectableItemIdentifiers()) {
            const QPixmap image = window->toolbarItem(identifier)->icon().pixmap(size);
            QVERIFY2(!image.isNull(), qPrintable(identifier));
            QCOMPARE(image.deviceIndependentSize().toSize(), size);
            // Drawn, not a blank square.
            const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
            int drawn = 0;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    drawn += qAlpha(pixels.pixel(x, y)) > 0 ? 1 : 0;
            QVERIFY2(drawn > pixels.width() * pixels.height() / 4, qPrintable(identifier));
        }
        close(window);
    }

    // Each pane is made anew and the one it replaces goes; the update pane is kept.
    void panesAreMadeForEachShowingExceptTheUpdatePane()
    {
        auto window = makeWindow();
        QPointer<appkit::ViewController> pageLayout = window->currentPane();
        window->selectItem(PreferenceWindowController::databaseItemIdentifier);
        QTRY_VERIFY(!pageLayout);

        window->selectItem(PreferenceWindowController::autoUpdateItemIdentifier);
        AutoUpdatePreferenceViewController* update = window->autoUpdatePreferenceViewController();
        QCOMPARE(window->currentPane(), update);
        QCOMPARE(update->updateCount(), 1);
        window->selectItem(PreferenceWindowController::generalItemIdentifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window->autoUpdatePreferenceViewController() == update);
        window->selectItem(PreferenceWindowController::autoUpdateItemIdentifier);
        QCOMPARE(window->currentPane(), update);
        QCOMPARE(update->updateCount(), 2);
        QVERIFY(update->view()->isVisible());
        close(window);
    }

    void theWindowTakesEachPanesSizeKeepingItsTopEdge()
    {
        auto window = makeWindow();
        appkit::Window* frame = window->window();
        window->selectItem(PreferenceWindowController::databaseItemIdentifier);
        const QRect small = frame->geometry();
        const QSize smallPane = window->currentPane()->view()->size();
        window->selectItem(PreferenceWindowController::pageConfigurationItemIdentifier);
        const QRect tall = frame->geometry();
        const QSize tallPane = window->currentPane()->view()->size();
        QVERIFY(tallPane.height() > smallPane.height());
        QCOMPARE(tall.top(), small.top());
        QCOMPARE(tall.left(), small.left());
        QCOMPARE(tall.height() - small.height(), tallPane.height() - smallPane.height());
        // The window is the pane under the toolbar, and as wide as the pane.
        QCOMPARE(tall.size(), QSize(tallPane.width(), window->toolbar()->height() + tallPane.height()));
        QCOMPARE(window->toolbar()->width(), tallPane.width());
        window->selectItem(PreferenceWindowController::databaseItemIdentifier);
        QCOMPARE(frame->geometry(), small);
        close(window);

        // Animated, the window ends at the same frame.
        window = makeWindow();
        window->setAnimatesResize(true);
        const QRect start = window->window()->geometry();
        window->selectItem(PreferenceWindowController::pageConfigurationItemIdentifier);
        QVERIFY(window->isResizing());
        QTRY_VERIFY(!window->isResizing());
        QCOMPARE(window->window()->geometry().top(), start.top());
        QCOMPARE(window->window()->geometry(), tall.translated(start.topLeft() - small.topLeft()));
        close(window);
    }

    void generalPaneShowsUnsetKeysAsOn()
    {
        auto window = makeWindow();
        GeneralPreferenceViewController* pane = generalPane(*window);
        QVERIFY(pane);
        QCOMPARE(pane->useTypePopupButton()->currentData().toInt(), 1);
        for (QCheckBox* box : {pane->showIconBadgeButton(), pane->flashIconBadgeButton(), pane->showCurrentDayAtStartupButton()}) {
            QVERIFY(box->isChecked());
            QVERIFY(box->isEnabled());
        }
        // Nothing was written by showing them.
        QVERIFY(!m_general->containsValueForKey(AgentUsage::key));
        QVERIFY(!m_general->containsValueForKey(GeneralPreferenceViewController::showIconBadgeKey));
        close(window);
    }

    void generalPaneControlsWriteTheirKeys()
    {
        auto window = makeWindow();
        GeneralPreferenceViewController* pane = generalPane(*window);
        pane->showCurrentDayAtStartupButton()->click();
        QCOMPARE(m_general->value(GeneralPreferenceViewController::showCurrentDayAtStartupKey), QVariant(false));
        pane->showIconBadgeButton()->click();
        QCOMPARE(m_general->value(GeneralPreferenceViewController::showIconBadgeKey), QVariant(false));
        pane->flashIconBadgeButton()->setEnabled(true);
        pane->flashIconBadgeButton()->click();
        QCOMPARE(m_general->value(GeneralPreferenceViewController::flashIconBadgeKey), QVariant(false));
        preferencetest::choose(pane->useTypePopupButton(), 0);
        QCOMPARE(m_general->value(AgentUsage::key), QVariant(AgentUsage::onlyWhenLorvendaleIsRunning));
        preferencetest::choose(pane->useTypePopupButton(), 2);
        QCOMPARE(m_general->value(AgentUsage::key), QVariant(AgentUsage::never));

        // Written elsewhere (the other program, another node), the pane follows.
        ConfigurationNode other(GeneralPreferenceViewController::nodeKey);
        other.setValue(true, GeneralPreferenceViewController::showCurrentDayAtStartupKey);
        QTRY_VERIFY(pane->showCurrentDayAtStartupButton()->isChecked());
        other.setValue(AgentUsage::always, AgentUsage::key);
        QTRY_COMPARE(pane->useTypePopupButton()->currentData().toInt(), 1);
        close(window);
    }

    void badgeCheckBoxesFollowTheAgentUse_data()
    {
        QTest::addColumn<QVariant>("usage");
        QTest::addColumn<QVariant>("badge");
        QTest::addColumn<bool>("badgeEnabled");
        QTest::addColumn<bool>("flashEnabled");
        QTest::newRow("unset") << QVariant() << QVariant() << true << true;
        QTest::newRow("never") << QVariant(AgentUsage::never) << QVariant() << false << false;
        QTest::newRow("always again") << QVariant(AgentUsage::always) << QVariant(true) << true << true;
        QTest::newRow("only while running") << QVariant(AgentUsage::onlyWhenLorvendaleIsRunning) << QVariant(true) << true << true;
        QTest::newRow("badge off") << QVariant(AgentUsage::always) << QVariant(false) << true << false;
        QTest::newRow("badge off, never") << QVariant(AgentUsage::never) << QVariant(false) << false << false;
        QTest::newRow("unknown usage") << QVariant(QStringLiteral("Sometimes")) << QVariant() << true << true;
    }

    void badgeCheckBoxesFollowTheAgentUse()
    {
        QFETCH(QVariant, usage);
        QFETCH(QVariant, badge);
        QFETCH(bool, badgeEnabled);
        QFETCH(bool, flashEnabled);
        if (usage.toString() == QLatin1String("Sometimes"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid value for transformedValue: Sometimes")));
        m_general->setValue(usage, AgentUsage::key);
        m_general->setValue(badge, GeneralPreferenceViewController::showIconBadgeKey);
        auto window = makeWindow();
        GeneralPreferenceViewController* pane = generalPane(*window);
        QCOMPARE(pane->showIconBadgeButton()->isEnabled(), badgeEnabled);
        QCOMPARE(pane->flashIconBadgeButton()->isEnabled(), flashEnabled);
        QCOMPARE(pane->useTypePopupButton()->currentData().toInt(), usage.isValid() ? GeneralPreferenceViewAgentUseValueTransformer().transformedValue(usage).toInt() : 1);

        // The badge turned on or off in the pane moves the flash check box with it.
        if (badgeEnabled) {
            pane->showIconBadgeButton()->click();
            QCOMPARE(pane->flashIconBadgeButton()->isEnabled(), !flashEnabled);
        }
        close(window);
    }

    // The agent control of the running program hears the pane's choice at once and moves the
    // agent and its login item.
    void theAgentUseReachesTheAgentControl()
    {
        CountingDelegate delegate;
        auto environment = std::make_unique<FakeAgentEnvironment>();
        FakeAgentEnvironment* agents = environment.get();
        DaemonController control(&delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::move(environment));
        QCOMPARE(loginItemPaths(), QStringList{FakeAgentEnvironment::agentPath});
        control.startDaemonIfRequiredAndConnectToDatabase(false);
        QCOMPARE(agents->events, QStringList{"launch disconnect"});

        auto window = makeWindow();
        GeneralPreferenceViewController* pane = generalPane(*window);
        agents->events.clear();
        preferencetest::choose(pane->useTypePopupButton(), 2);
        QTRY_VERIFY(agents->agents.isEmpty());
        QVERIFY(loginItemPaths().isEmpty());
        QVERIFY(!pane->showIconBadgeButton()->isEnabled());

        agents->events.clear();
        preferencetest::choose(pane->useTypePopupButton(), 0);
        // The launched agent is then reached on its own time: only the launch is the pane's doing.
        QTRY_VERIFY(!agents->events.isEmpty());
        QCOMPARE(agents->events.first(), QStringLiteral("launch disconnect"));
        QVERIFY(loginItemPaths().isEmpty());

        preferencetest::choose(pane->useTypePopupButton(), 1);
        QTRY_COMPARE(loginItemPaths(), QStringList{FakeAgentEnvironment::agentPath});
        QCOMPARE(agents->agents.size(), 1);
        QCOMPARE(agents->events.filter(QStringLiteral("launch")).size(), 1);
        close(window);
        control.dispose();
    }

    void agentUseTransformer_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("logged");
        QTest::newRow("unset") << QVariant() << 1 << QString();
        QTest::newRow("only while running") << QVariant(AgentUsage::onlyWhenLorvendaleIsRunning) << 0 << QString();
        QTest::newRow("always") << QVariant(AgentUsage::always) << 1 << QString();
        QTest::newRow("never") << QVariant(AgentUsage::never) << 2 << QString();
        QTest::newRow("unknown text") << QVariant(QStringLiteral("never")) << 1 << QStringLiteral("invalid value for transformedValue: never");
        QTest::newRow("a number") << QVariant(2) << 1 << QStringLiteral("invalid value type for transformedValue: 2");
    }

    void agentUseTransformer()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, tag);
        QFETCH(QString, logged);
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
        const GeneralPreferenceViewAgentUseValueTransformer transformer;
        QCOMPARE(transformer.transformedValue(stored), QVariant(tag));
        const bool known = logged.isEmpty();
        QCOMPARE(GeneralPreferenceViewAgentNotDisabledValueTransformer().transformedValue(known ? stored : QVariant()).toBool(),
                 stored.toString() != AgentUsage::never);
    }

    void agentUseReverseTransformer_data()
    {
        QTest::addColumn<QVariant>("tag");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("logged");
        QTest::newRow("none") << QVariant() << AgentUsage::always << QString();
        QTest::newRow("0") << QVariant(0) << AgentUsage::onlyWhenLorvendaleIsRunning << QString();
        QTest::newRow("1") << QVariant(1) << AgentUsage::always << QString();
        QTest::newRow("2") << QVariant(2) << AgentUsage::never << QString();
        QTest::newRow("3") << QVariant(3) << AgentUsage::always << QStringLiteral("invalid value for reverseTransformedValue: 3");
        QTest::newRow("-1") << QVariant(-1) << AgentUsage::always << QStringLiteral("invalid value for reverseTransformedValue: -1");
        QTest::newRow("text") << QVariant(QStringLiteral("2")) << AgentUsage::always << QStringLiteral("invalid value type for reverseTransformedValue: 2");
    }

    void agentUseReverseTransformer()
    {
        QFETCH(QVariant, tag);
        QFETCH(QString, stored);
        QFETCH(QString, logged);
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
        QCOMPARE(GeneralPreferenceViewAgentUseValueTransformer().reverseTransformedValue(tag), QVariant(stored));
    }

    // A longer explanation pushes the controls below it down, and the pane grows with it.
    void longerExplanationsPushTheControlsBelowDown()
    {
        auto window = makeWindow();
        GeneralPreferenceViewController* pane = generalPane(*window);
        const int gap = pane->useTypePopupButton()->y() - (pane->useMenuBarServiceTextField()->geometry().bottom() + 1);
        QCOMPARE(gap, 8);
        const int flashTop = pane->flashIconBadgeButton()->y();
        const int paneHeight = pane->view()->height();
        const int windowHeight = window->window()->height();
        pane->showIconBadgeTextField()->setStringValue(pane->showIconBadgeTextField()->stringValue().repeated(4));
        const int grown = pane->showIconBadgeTextField()->height();
        QVERIFY(grown > 20);
        QCOMPARE(pane->flashIconBadgeButton()->y(), pane->showIconBadgeTextField()->geometry().bottom() + 1 + 10);
        QVERIFY(pane->flashIconBadgeButton()->y() > flashTop);
        QCOMPARE(pane->view()->height() - paneHeight, pane->flashIconBadgeButton()->y() - flashTop);
        QCOMPARE(window->window()->height() - windowHeight, pane->view()->height() - paneHeight);
        close(window);
    }

    void theUpdatePaneTellsWhereItLooksAndKeepsItsChoice()
    {
        auto window = makeWindow();
        window->selectItem(PreferenceWindowController::autoUpdateItemIdentifier);
        KSAutoUpdatePrefPane* pane = window->autoUpdatePreferenceViewController()->autoUpdatePrefPane();
        QVERIFY(pane->feedLabel()->text().contains(KSAutoUpdate::feedAddressKey));
        QVERIFY(!pane->checkNowButton()->isEnabled());
        QVERIFY(!window->toolbarItem(PreferenceWindowController::autoUpdateItemIdentifier)->icon().isNull());

        foundation::UserDefaults::standard().setValue(KSAutoUpdate::feedAddressKey, QStringLiteral("http://127.0.0.1:9/feed.plist"));
        window->selectItem(PreferenceWindowController::generalItemIdentifier);
        window->selectItem(PreferenceWindowController::autoUpdateItemIdentifier);
        QVERIFY(pane->feedLabel()->text().contains(QStringLiteral("http://127.0.0.1:9/feed.plist")));
        QVERIFY(pane->checkNowButton()->isEnabled());
        QVERIFY(pane->checksAtLaunchButton()->isChecked());
        pane->checksAtLaunchButton()->click();
        QVERIFY(!KSAutoUpdatePrefPane::checksAtLaunch());
        // Nothing listens there: the check fails and says so in the pane.
        pane->checkNowButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(pane->resultLabel()->text().startsWith(QStringLiteral("Looking for updates failed")), 20000);
        foundation::UserDefaults::standard().remove(KSAutoUpdate::feedAddressKey);
        KSAutoUpdatePrefPane::setChecksAtLaunch(true);
        close(window);
    }
};

LORVENDALE_TEST_MAIN(PreferenceWindowTest)
#include "tst_preferencewindow.moc"
