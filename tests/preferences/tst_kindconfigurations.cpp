#include "../camera/FakeCameraSystem.h"
#include "../usage/UsageFakes.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/elementsettings/MailConfigurationNode.h"
#include "Core/elementsettings/MusicConfiguration.h"
#include "Core/elementsettings/WebsiteConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/addressbook/PersonsBlacklistItem.h"
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"
#include "MacOS/preferences/kinds/ApplicationConfigurationViewController.h"
#include "MacOS/preferences/kinds/CameraConfigurationViewController.h"
#include "MacOS/preferences/kinds/ElementConfigurationViewClasses.h"
#include "MacOS/preferences/kinds/PersonsConfigurationViewController.h"
#include "MacOS/preferences/kinds/SimpleConfigurationViews.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

namespace {

template <class View>
std::unique_ptr<View> makeView(const QString& kind, QWidget* window)
{
    auto view = std::make_unique<View>();
    if (!view->initWithConfiguration(ElementInfo::elementInfoForElementId(kind)->configuration(), nullptr))
        return nullptr;
    view->view()->setParent(window);
    view->view()->show();
    return view;
}

ConfigurationNode* nodeOf(const QString& kind)
{
    return ElementInfo::elementInfoForElementId(kind)->configuration();
}

QStringList popUpTitles(const QComboBox* popUp)
{
    QStringList titles;
    for (int index = 0; index < popUp->count(); ++index)
        titles.append(popUp->itemText(index));
    return titles;
}

} // namespace

// The settings views of mail, persons, websites, camera, music and applications: what each
// shows of its kind's settings, and what it writes back, however its host closes.
class KindConfigurationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<appkit::Window> m_window;
    std::shared_ptr<cameratest::FakeCameraSystem> m_cameras;
    std::shared_ptr<FakeWorkspace> m_workspace;
    int m_beeps = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Before the registry of kinds reads which classes the program has.
        registerElementConfigurationViewClasses(foundation::ClassRegistry::shared());
        appkit::setBeepHandler([this] { ++m_beeps; });
        m_cameras = std::make_shared<cameratest::FakeCameraSystem>();
        appkit::CameraSystem::replaceShared(m_cameras);
        m_workspace = std::make_shared<FakeWorkspace>();
        sys::ApplicationWorkspace::replaceShared(m_workspace);
        m_window = std::make_unique<appkit::Window>();
        m_window->resize(600, 600);
        m_window->show();
    }

    void cleanupTestCase()
    {
        m_window.reset();
        appkit::CameraSystem::replaceShared(nullptr);
        sys::ApplicationWorkspace::replaceShared(nullptr);
        appkit::setBeepHandler({});
    }

    void everyKindWithSettingsHasItsView_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("viewClass");
        QTest::newRow("news") << "News" << "NewsConfigurationViewController";
        QTest::newRow("weather") << "Weather" << "WeatherConfigurationViewController";
        QTest::newRow("text") << "Text" << "TextConfigurationViewController";
        QTest::newRow("applications") << "ApplicationsUsage" << "ApplicationConfigurationViewController";
        QTest::newRow("mail") << "Mail" << "MailElementConfigurationController";
        QTest::newRow("persons") << "Persons" << "PersonsConfigurationViewController";
        QTest::newRow("websites") << "Websites" << "WebsiteConfigurationViewController";
        QTest::newRow("camera") << "CameraImage" << "CameraConfigurationViewController";
        QTest::newRow("music") << "Music" << "MusicElementConfigurationViewController";
    }
    void everyKindWithSettingsHasItsView()
    {
        QFETCH(QString, kind);
        QFETCH(QString, viewClass);
        // No feed check leaves the machine.
        nodeOf(QStringLiteral("News"))->setValue(QVariantList(), QStringLiteral("URLs"));
        const QMetaObject* found = ElementInfo::elementInfoForElementId(kind)->configurationViewControllerClass();
        QVERIFY(found);
        QCOMPARE(QString::fromLatin1(found->className()), viewClass);
        // A widget of its own, which any window can host.
        std::unique_ptr<QObject> instance(found->newInstance());
        auto* view = qobject_cast<ElementConfigurationViewController*>(instance.get());
        QVERIFY(view);
        QVERIFY(view->initWithConfiguration(nodeOf(kind), nullptr));
        QWidget* widget = view->view();
        QVERIFY(widget && !widget->parent());
        QVERIFY(widget->width() > 0 && widget->height() > 0);
        DisposeCenter::sharedCenter().dispose(view);
    }

    void websitesShowHostNamesUnlessTurnedOff()
    {
        nodeOf(QStringLiteral("Websites"))->setValue(QVariant(), WebsiteConfigurationNode::onlyShowHostNamesKey);
        auto view = makeView<WebsiteConfigurationViewController>(QStringLiteral("Websites"), m_window.get());
        QVERIFY(view->onlyShowHostnameButton()->isChecked());
        view->onlyShowHostnameButton()->click();
        QCOMPARE(nodeOf(QStringLiteral("Websites"))->value(WebsiteConfigurationNode::onlyShowHostNamesKey), QVariant(false));
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void musicKeepsATimeStillBeingTyped_data()
    {
        QTest::addColumn<bool>("throughWillClose");
        QTest::newRow("close button") << true;
        QTest::newRow("gone without asking") << false;
    }
    void musicKeepsATimeStillBeingTyped()
    {
        QFETCH(bool, throughWillClose);
        ConfigurationNode* node = nodeOf(QStringLiteral("Music"));
        node->setValue(QVariant(), MusicConfiguration::minimumSecondsKey);
        auto view = makeView<MusicElementConfigurationViewController>(QStringLiteral("Music"), m_window.get());
        QCOMPARE(view->secondsTextField()->value(), 10);
        view->secondsTextField()->setFocus();
        view->secondsTextField()->selectAll();
        QTest::keyClicks(view->secondsTextField(), QStringLiteral("30"));
        QVERIFY(!node->containsValueForKey(MusicConfiguration::minimumSecondsKey));
        if (throughWillClose)
            QVERIFY(view->willClose());
        DisposeCenter::sharedCenter().dispose(view.get());
        QCOMPARE(node->value(MusicConfiguration::minimumSecondsKey).toLongLong(), 30);
        // The music page's filter then hides shorter songs.
        QCOMPARE(MusicMunimumDurationFilterPredicateTransformer().transformedValue(node->value(MusicConfiguration::minimumSecondsKey)).predicateFormat(),
                 QStringLiteral("duration >= 30"));
    }

    void mailSplitsTheTypedAddresses()
    {
        ConfigurationNode* node = nodeOf(QStringLiteral("Mail"));
        node->setValue(QVariant(), MailConfigurationNode::useCustomAddressesKey);
        node->setValue(QVariant(), MailConfigurationNode::customAddressesKey);
        auto view = makeView<MailElementConfigurationController>(QStringLiteral("Mail"), m_window.get());
        // No own card in the test's home: the notice.
        QVERIFY(!view->addressBookContainsEmailRecord());
        QCOMPARE(view->addressBookAddress()->text(), QStringLiteral("Your own card has no e-mail address."));
        QVERIFY(view->useAddressBookButton()->isChecked());
        QVERIFY(!view->useCustomAddressButton()->isChecked());

        view->useCustomAddressButton()->click();
        QCOMPARE(node->value(MailConfigurationNode::useCustomAddressesKey), QVariant(true));
        QVERIFY(!view->useAddressBookButton()->isChecked());
        view->customAddressTextField()->setText(QStringLiteral("me@example.org; other@example.net,  no-address"));
        Q_EMIT view->customAddressTextField()->editingFinished();
        QCOMPARE(node->value(MailConfigurationNode::customAddressesKey).toStringList(), (QStringList{"me@example.org", "other@example.net"}));
        QCOMPARE(view->customAddressTextField()->text(), QStringLiteral("me@example.org, other@example.net"));

        view->useAddressBookButton()->click();
        QCOMPARE(node->value(MailConfigurationNode::useCustomAddressesKey), QVariant(false));
        QVERIFY(!view->useCustomAddressButton()->isChecked());
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void personsEditTheBlackList_data()
    {
        QTest::addColumn<bool>("throughWillClose");
        QTest::newRow("close button") << true;
        QTest::newRow("gone without asking") << false;
    }
    void personsEditTheBlackList()
    {
        QFETCH(bool, throughWillClose);
        ConfigurationNode* node = nodeOf(QStringLiteral("Persons"));
        PersonsBlacklistItem::blacklist({{QStringLiteral("Spam Sender"), true}, {QStringLiteral("Old Name"), false}}, *node);
        node->setValue(QVariant(), PersonsConfigurationViewController::registerChatContactsKey);
        auto view = makeView<PersonsConfigurationViewController>(QStringLiteral("Persons"), m_window.get());
        QVERIFY(view->registerEmailContactsButton()->isChecked());
        QVERIFY(view->registerChatContactsButton()->isChecked());
        view->registerChatContactsButton()->click();
        QCOMPARE(node->value(PersonsConfigurationViewController::registerChatContactsKey), QVariant(false));
        QCOMPARE(view->tableView()->rowCount(), 2);

        const int beeps = m_beeps;
        view->remove();
        QCOMPARE(m_beeps, beeps + 1);
        QVERIFY(!view->removeItem()->enabled());

        view->tableView()->selectionModel()->select(view->tableView()->model()->index(0, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(view->removeItem()->enabled());
        view->remove();
        QCOMPARE(view->tableView()->rowCount(), 1);

        view->add();
        QCOMPARE(view->tableView()->rowCount(), 2);
        QCOMPARE(view->tableView()->item(1, 0)->checkState(), Qt::Checked);
        QVERIFY(view->tableView()->isEditing());
        const QList<QLineEdit*> editors = view->tableView()->viewport()->findChildren<QLineEdit*>();
        QCOMPARE(editors.size(), 1);
        // Typed, and still being edited when the view goes.
        QTest::keyClicks(editors.first(), QStringLiteral("New Name"));
        QVERIFY(view->tableView()->isEditing());
        // Nothing is written before the view goes.
        QCOMPARE(PersonsBlacklistItem::blacklistFromConfiguration(*node).size(), 2);
        if (throughWillClose)
            QVERIFY(view->willClose());
        DisposeCenter::sharedCenter().dispose(view.get());
        const QList<PersonsBlacklistItem> stored = PersonsBlacklistItem::blacklistFromConfiguration(*node);
        QCOMPARE(stored, (QList<PersonsBlacklistItem>{{QStringLiteral("Old Name"), false}, {QStringLiteral("New Name"), true}}));
    }

    void cameraChoosesTheDevice_data()
    {
        QTest::addColumn<QList<appkit::CameraDevice>>("devices");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("preferred");
        const QList<appkit::CameraDevice> two{{"usb-1", "Front Camera"}, {"usb-2", "Desk Camera"}};
        QTest::newRow("no camera") << QList<appkit::CameraDevice>{} << QVariant() << QStringList{"Default camera"} << 0 << "";
        QTest::newRow("two, none chosen") << two << QVariant() << QStringList{"Default camera", "Front Camera", "Desk Camera"} << 0 << "";
        QTest::newRow("two, the second chosen") << two << QVariant("usb-2") << QStringList{"Default camera", "Front Camera", "Desk Camera"} << 2 << "usb-2";
        QTest::newRow("a camera no longer attached") << two << QVariant("usb-9") << QStringList{"Default camera", "Front Camera", "Desk Camera"} << -1
                                                     << "usb-9";
    }
    void cameraChoosesTheDevice()
    {
        QFETCH(QList<appkit::CameraDevice>, devices);
        QFETCH(QVariant, stored);
        m_cameras->devices = devices;
        ConfigurationNode* node = nodeOf(QStringLiteral("CameraImage"));
        node->setValue(stored, CameraConfigurationViewController::deviceIDKey);
        node->setValue(QVariant(), CameraConfigurationViewController::mirrorKey);
        auto view = makeView<CameraConfigurationViewController>(QStringLiteral("CameraImage"), m_window.get());
        QTEST(popUpTitles(view->devicesPopupButton()), "titles");
        QTEST(view->devicesPopupButton()->currentIndex(), "selected");
        QTEST(view->previewView()->preferredDeviceID(), "preferred");
        QVERIFY(view->previewView()->drawRoundedCorders());

        // The default item removes the choice; a device item stores its identifier.
        view->deviceSelected(0);
        QVERIFY(!node->containsValueForKey(CameraConfigurationViewController::deviceIDKey));
        QCOMPARE(view->previewView()->preferredDeviceID(), QString());
        if (!devices.isEmpty()) {
            view->deviceSelected(1);
            QCOMPARE(node->value(CameraConfigurationViewController::deviceIDKey).toString(), devices.first().uniqueID);
            QCOMPARE(view->previewView()->preferredDeviceID(), devices.first().uniqueID);
        }
        QVERIFY(!view->mirrorButton()->isChecked());
        view->mirrorButton()->click();
        QCOMPARE(node->value(CameraConfigurationViewController::mirrorKey), QVariant(true));
        QVERIFY(view->previewView()->mirrored());
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void applicationsEditTheHiddenList()
    {
        ConfigurationNode* node = nodeOf(QStringLiteral("ApplicationsUsage"));
        using Transformer = ApplicationsHideListToFilterPredicateValueTransformer;
        node->setValue(QVariant(), Transformer::hideListKey);
        m_workspace->running = {{"com.apple.finder", "Files", "/usr/bin/nautilus", 10},
                                {"editor-window", "Editor", "/usr/bin/editor", 11},
                                {"org.example.Player", "Player", "/usr/bin/player", 12},
                                {"", "Nameless", "/usr/bin/nameless", 13}};
        auto view = makeView<ApplicationConfigurationViewController>(QStringLiteral("ApplicationsUsage"), m_window.get());
        // Unset: the file manager, hidden and recorded.
        QCOMPARE(view->excludedApplications(), Transformer::defaultHideList());

        // The running ones not listed yet, in reverse order, above the fixed items.
        Q_EMIT view->addMenu()->aboutToShow();
        QList<QAction*> actions = view->addMenu()->actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Player"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Editor"));
        actions.at(1)->trigger();
        Q_EMIT view->addMenu()->aboutToShow();
        actions = view->addMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Player"));

        // An installed application, by its desktop entry.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QVERIFY(QDir().mkpath(folder));
        QFile entry(folder + QStringLiteral("/org.example.Notes.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=/usr/bin/notes %F\n");
        entry.close();
        QVERIFY(view->addDesktopEntry(entry.fileName()));
        const int beeps = m_beeps;
        QVERIFY(!view->addDesktopEntry(folder + QStringLiteral("/missing.desktop")));
        QCOMPARE(m_beeps, beeps + 1);
        QCOMPARE(view->tableView()->item(2, 1)->text(), QStringLiteral("Notes"));

        // Unhiding the file manager; nothing is stored before the view goes.
        view->tableView()->item(0, 2)->setCheckState(Qt::Unchecked);
        view->tableView()->item(1, 3)->setCheckState(Qt::Checked);
        QVERIFY(!node->containsValueForKey(Transformer::hideListKey));
        DisposeCenter::sharedCenter().dispose(view.get());
        const QVariantList expected{
            QVariantMap{{Transformer::bundleIDKey, "com.apple.finder"}, {Transformer::hideKey, false}, {Transformer::ignoreKey, false}},
            QVariantMap{{Transformer::bundleIDKey, "editor-window"}, {Transformer::hideKey, true}, {Transformer::ignoreKey, true}},
            QVariantMap{{Transformer::bundleIDKey, "org.example.Notes"}, {Transformer::hideKey, true}, {Transformer::ignoreKey, false}}};
        QCOMPARE(node->value(Transformer::hideListKey).toList(), expected);
        QCOMPARE(Transformer::hiddenBundleIDs(node->value(Transformer::hideListKey).toList()), (QStringList{"editor-window", "org.example.Notes"}));
    }
};

LORVENDALE_TEST_MAIN(KindConfigurationsTest)
#include "tst_kindconfigurations.moc"
