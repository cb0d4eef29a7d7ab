#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/preferences/pagelayout/DefaultElementsConfigurationViewController.h"
#include "MacOS/preferences/welcome/SetupWizardPages.h"
#include "MacOS/preferences/welcome/WelcomeWindowController.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/application/MakerAddresses.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layers/LayerMouseHandler.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

namespace {

QStringList& askedToClose()
{
    static QStringList kinds;
    return kinds;
}

// Stands in for a kind's configuration view that needs one setting before the kind works; its
// close can be refused.
class StandInSetupView : public ElementConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE StandInSetupView() = default;

    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override
    {
        m_configuration = configuration;
        givenDiary = diary;
        return configuration != nullptr;
    }
    bool requiresConfiguration(ConfigurationNode* configuration) const override
    {
        return !configuration->value(requiredKey).isValid();
    }
    bool willClose() override
    {
        askedToClose().append(m_configuration->domain());
        return allowClose;
    }
    ConfigurationNode* configuration() const { return m_configuration; }

    static inline const QString requiredKey = QStringLiteral("location");
    static inline bool allowClose = true;
    static inline Diary* givenDiary = reinterpret_cast<Diary*>(1);

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->resize(300, 120);
        return view;
    }

private:
    ConfigurationNode* m_configuration = nullptr;
};

// A kind view that never needs the wizard.
class StandInOptionalView : public ElementConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE StandInOptionalView() = default;
    bool initWithConfiguration(ConfigurationNode*, Diary*) override { return true; }
};

// A class in the registry's column that is no configuration view at all.
class NoConfigurationView : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE NoConfigurationView() = default;
};

ConfigurationNode* kindNode(const char* id)
{
    return ElementInfo::elementInfoForElementId(QString::fromLatin1(id))->configuration();
}

void setLayout(const QStringList& ids)
{
    QVariantList entries;
    for (const QString& id : ids)
        entries.append(QVariantMap{{ElementInfo::elementIdKey, id}});
    ElementInfo::elementsConfiguration()->setValue(entries, ElementInfo::defaultElementsKey);
}

QStringList layout()
{
    QStringList ids;
    for (const QVariant& entry : ElementInfo::defaultElements())
        ids.append(entry.toMap().value(ElementInfo::elementIdKey).toString());
    return ids;
}

QStringList standardLayout()
{
    QStringList ids;
    for (const QVariant& entry : ElementInfo::defaultElementsFromText(QStringLiteral(
             "Text\nWeather\nFeeling\nCalendar\nMail\nChat\nWebsites\nNews\nMusic\nApplicationsUsage\nComputerUsage\nPhoto\nCameraImage\nScreenCapture\nTopic\nPlace\nPersons")))
        ids.append(entry.toMap().value(ElementInfo::elementIdKey).toString());
    return ids;
}

QVariant storedShowAtLaunch()
{
    ConfigurationNode application(DiaryAppDelegate::applicationConfigurationKey);
    const QVariant value = application.value(DiaryAppDelegate::showWelcomeScreenKey);
    application.dispose();
    return value;
}

void storeShowAtLaunch(const QVariant& value)
{
    ConfigurationNode application(DiaryAppDelegate::applicationConfigurationKey);
    application.setValue(value, DiaryAppDelegate::showWelcomeScreenKey);
    application.dispose();
}

} // namespace

// The welcome window's pages and wizard, driven by its buttons: where each leads, what it writes
// into the page layout and the kinds' settings, and what it leaves alone.
class WelcomeWindowTest : public QObject {
    Q_OBJECT

private:
    QPointer<WelcomeWindowController> m_controller;

    WelcomeWindowController* open()
    {
        m_controller = new WelcomeWindowController;
        m_controller->showWindow();
        return m_controller;
    }

    void closeAndDispose()
    {
        if (!m_controller)
            return;
        DisposeCenter::sharedCenter().disposeLater(&m_controller);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool windowShown() const { return m_controller && m_controller->window()->isVisible(); }

    // The bar buttons that show, by name.
    QStringList shownButtons() const
    {
        QStringList names;
        for (QPushButton* button : {m_controller->welcomeNextButton(), m_controller->welcomeOKButton(), m_controller->defaultsBackButton(),
                                    m_controller->defaultsNextButton(), m_controller->customConfigurationPrevButton(),
                                    m_controller->customConfigurationOKButton(), m_controller->kindPrevButton(), m_controller->kindNextButton(),
                                    m_controller->finishedOKButton()}) {
            if (button->isVisibleTo(m_controller->window()))
                names.append(button->objectName());
        }
        return names;
    }

    StandInSetupView* shownKindView() const { return qobject_cast<StandInSetupView*>(m_controller->currentElementConfigurationViewController()); }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("WeatherConfigurationViewController"), &StandInSetupView::staticMetaObject);
        registry.registerClass(QStringLiteral("MusicElementConfigurationViewController"), &StandInSetupView::staticMetaObject);
        registry.registerClass(QStringLiteral("TextConfigurationViewController"), &StandInOptionalView::staticMetaObject);
        registry.registerClass(QStringLiteral("NewsConfigurationViewController"), &NoConfigurationView::staticMetaObject);
    }

    void init()
    {
        for (const char* id : {"Weather", "Music", "News"})
            kindNode(id)->setValue(QVariant(), StandInSetupView::requiredKey);
        storeShowAtLaunch(QVariant());
        setLayout({QStringLiteral("Text"), QStringLiteral("Photo")});
        StandInSetupView::allowClose = true;
        askedToClose().clear();
    }

    void cleanup()
    {
        closeAndDispose();
        foundation::UserDefaults::standard().remove(MakerAddresses::downloadHostKey);
        foundation::UserDefaults::standard().remove(KSNewsletterSubscription::subscribedKey);
        foundation::UserDefaults::standard().remove(KSNewsletterSubscription::pageAddressKey);
    }

    void theWindowOpensOnTheTitlePage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("never chosen") << QVariant() << true;
        QTest::newRow("chosen on") << QVariant(true) << true;
        QTest::newRow("chosen off") << QVariant(false) << false;
    }

    void theWindowOpensOnTheTitlePage()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, checked);
        storeShowAtLaunch(stored);
        ElementInfo::deleteDefaultElements();
        open();
        QVERIFY(windowShown());
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::Title);
        QCOMPARE(m_controller->visibleAtLaunchCheckBox()->isChecked(), checked);
        QVERIFY(m_controller->standardConfigurationButton()->isChecked());
        QVERIFY(!m_controller->customConfigurationButton()->isChecked());
        QCOMPARE(shownButtons(), (QStringList{QStringLiteral("WelcomeNext"), QStringLiteral("WelcomeOK")}));
        QVERIFY(m_controller->welcomeLayer());
        QVERIFY(m_controller->welcomeView()->handler()->updatesPermanently());
        // A diary without a layout gets the standard one; the editor works without a diary.
        QCOMPARE(layout(), standardLayout());
        QCOMPARE(m_controller->pageLayoutEditor()->diary(), nullptr);
        // Opening writes nothing else.
        QCOMPARE(storedShowAtLaunch(), stored);
    }

    void theCheckBoxWritesAtOnceAndClosingWritesNothing()
    {
        open();
        QCheckBox* box = m_controller->visibleAtLaunchCheckBox();
        box->click();
        QCOMPARE(storedShowAtLaunch(), QVariant(false));
        box->click();
        QCOMPARE(storedShowAtLaunch(), QVariant(true));
        box->click();
        const QStringList before = layout();
        m_controller->welcomeOKButton()->click();
        QVERIFY(!windowShown());
        QCOMPARE(storedShowAtLaunch(), QVariant(false));
        QCOMPARE(layout(), before);
    }

    void backFromTheLayoutChoiceKeepsTheStandardLayoutAndDropsNext()
    {
        open();
        const QPointer<WelcomeWindowLayer> firstLayer = m_controller->welcomeLayer();
        m_controller->welcomeNextButton()->click();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::LayoutChoice);
        QCOMPARE(shownButtons(), (QStringList{QStringLiteral("DefaultsBack"), QStringLiteral("DefaultsNext")}));
        // The title page's tree stops with the page and is no longer hovered.
        QVERIFY(!m_controller->welcomeView()->handler()->updatesPermanently());
        QVERIFY(!m_controller->welcomeLayer());
        QTRY_VERIFY(!firstLayer);

        setLayout({QStringLiteral("Mail")});
        m_controller->defaultsBackButton()->click();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::Title);
        QCOMPARE(shownButtons(), QStringList{QStringLiteral("WelcomeOK")});
        QCOMPARE(layout(), standardLayout());
        // A new tree, so its opening runs again.
        QVERIFY(m_controller->welcomeLayer());
        m_controller->welcomeOKButton()->click();
        QVERIFY(!windowShown());
    }

    void theCustomPathStartsFromTheStandardLayout()
    {
        open();
        m_controller->welcomeNextButton()->click();
        setLayout({QStringLiteral("Text"), QStringLiteral("Photo")});
        m_controller->customConfigurationButton()->click();
        QVERIFY(m_controller->customConfigurationButton()->isChecked());
        QVERIFY(!m_controller->standardConfigurationButton()->isChecked());
        m_controller->defaultsNextButton()->click();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::CustomLayout);
        QCOMPARE(shownButtons(), (QStringList{QStringLiteral("CustomPrev"), QStringLiteral("CustomOK")}));
        QCOMPARE(layout(), standardLayout());
        QCOMPARE(m_controller->pageLayoutEditor()->arrayController()->arrangedObjects().size(), standardLayout().size());
        QVERIFY(m_controller->pageLayoutEditor()->view()->isVisibleTo(m_controller->window()));

        // The editor's changes are the layout.
        m_controller->pageLayoutEditor()->arrayController()->setSelectionIndexes({0});
        m_controller->pageLayoutEditor()->removeElement();
        QCOMPARE(layout(), standardLayout().mid(1));
        m_controller->customConfigurationPrevButton()->click();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::LayoutChoice);
        m_controller->defaultsNextButton()->click();
        QCOMPARE(layout(), standardLayout());
        m_controller->pageLayoutEditor()->arrayController()->setSelectionIndexes({0});
        m_controller->pageLayoutEditor()->removeElement();
        m_controller->customConfigurationOKButton()->click();
        QVERIFY(!windowShown());
        QCOMPARE(layout(), standardLayout().mid(1));
    }

    void theStandardPathSetsUpEachKindThatNeedsIt()
    {
        open();
        m_controller->welcomeNextButton()->click();
        m_controller->defaultsNextButton()->click();
        // Weather and music in layout order; text answers no, news has no view of its own.
        QCOMPARE(m_controller->kindsToConfigure(),
                 (QList<ElementInfo*>{ElementInfo::elementInfoForElementId(QStringLiteral("Weather")), ElementInfo::elementInfoForElementId(QStringLiteral("Music"))}));
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::KindSetup);
        QCOMPARE(shownButtons(), (QStringList{QStringLiteral("KindPrev"), QStringLiteral("KindNext")}));
        StandInSetupView* weather = shownKindView();
        QVERIFY(weather);
        QCOMPARE(weather->configuration(), kindNode("Weather"));
        QCOMPARE(StandInSetupView::givenDiary, nullptr);
        const QString weatherTitle = ElementInfo::elementInfoForElementId(QStringLiteral("Weather"))->title();
        QCOMPARE(weather->title(), weatherTitle);
        QVERIFY(m_controller->kindHeading()->text().contains(weatherTitle));
        QVERIFY(!m_controller->kindHeading()->text().contains(QStringLiteral("%@")));

        // A view that refuses keeps its page.
        StandInSetupView::allowClose = false;
        m_controller->kindNextButton()->click();
        QCOMPARE(askedToClose(), QStringList{QStringLiteral("Weather")});
        QCOMPARE(m_controller->kindIndex(), 0);
        QCOMPARE(shownKindView(), weather);
        StandInSetupView::allowClose = true;
        weather->configuration()->setValue(QStringLiteral("52.5200,13.4100"), StandInSetupView::requiredKey);
        const QPointer<StandInSetupView> weatherShown = weather;
        m_controller->kindNextButton()->click();
        QCOMPARE(m_controller->kindIndex(), 1);
        StandInSetupView* music = shownKindView();
        QVERIFY(music && music != weather);
        QCOMPARE(music->configuration(), kindNode("Music"));
        // The page shown before goes on the next turn.
        QTRY_VERIFY(!weatherShown);

        // Back goes without asking.
        askedToClose().clear();
        m_controller->kindPrevButton()->click();
        QCOMPARE(m_controller->kindIndex(), 0);
        QCOMPARE(shownKindView()->configuration(), kindNode("Weather"));
        QVERIFY(askedToClose().isEmpty());
        m_controller->kindNextButton()->click();
        // The view's own request to close counts as Next.
        shownKindView()->wantClose();
        QCOMPARE(askedToClose(), (QStringList{QStringLiteral("Weather"), QStringLiteral("Music")}));
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::Finished);
        QCOMPARE(shownButtons(), QStringList{QStringLiteral("FinishedOK")});
        QCOMPARE(m_controller->currentElementConfigurationViewController(), nullptr);
        m_controller->finishedOKButton()->click();
        QVERIFY(!windowShown());
        QCOMPARE(kindNode("Weather")->value(StandInSetupView::requiredKey).toString(), QStringLiteral("52.5200,13.4100"));
        QCOMPARE(layout(), standardLayout());
    }

    void backFromTheFirstKindReturnsToTheLayoutChoice()
    {
        open();
        m_controller->welcomeNextButton()->click();
        m_controller->defaultsNextButton()->click();
        QVERIFY(shownKindView());
        m_controller->kindPrevButton()->click();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::LayoutChoice);
        QCOMPARE(shownButtons(), (QStringList{QStringLiteral("DefaultsBack"), QStringLiteral("DefaultsNext")}));
        QCOMPARE(m_controller->currentElementConfigurationViewController(), nullptr);
        QVERIFY(askedToClose().isEmpty());
        // Next on the layout page builds the list afresh and starts at its first kind.
        kindNode("Weather")->setValue(QStringLiteral("1,2"), StandInSetupView::requiredKey);
        m_controller->defaultsNextButton()->click();
        QCOMPARE(m_controller->kindIndex(), 0);
        QCOMPARE(shownKindView()->configuration(), kindNode("Music"));
    }

    void withNothingToSetUpTheFinalPageFollowsAtOnce()
    {
        kindNode("Weather")->setValue(QStringLiteral("1,2"), StandInSetupView::requiredKey);
        kindNode("Music")->setValue(30, StandInSetupView::requiredKey);
        open();
        m_controller->welcomeNextButton()->click();
        m_controller->defaultsNextButton()->click();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::Finished);
        QVERIFY(m_controller->kindsToConfigure().isEmpty());
        QCOMPARE(shownButtons(), QStringList{QStringLiteral("FinishedOK")});
    }

    void aLayoutEntryOfAnUnknownKindIsLoggedAndLeftOut()
    {
        QVariantList entries{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Music")}}, QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Diary2")}},
                             QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("Weather")}}};
        ElementInfo::elementsConfiguration()->setValue(entries, ElementInfo::defaultElementsKey);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing element info for element id 'Diary2'")));
        QCOMPARE(SetupWizardPages::kindsRequiringConfiguration(),
                 (QList<ElementInfo*>{ElementInfo::elementInfoForElementId(QStringLiteral("Music")), ElementInfo::elementInfoForElementId(QStringLiteral("Weather"))}));
    }

    void reopeningStartsAgainAtTheTitlePage()
    {
        open();
        m_controller->welcomeNextButton()->click();
        m_controller->customConfigurationButton()->click();
        m_controller->window()->close();
        closeAndDispose();
        open();
        QCOMPARE(m_controller->currentPage(), WelcomeWindowController::Page::Title);
        QVERIFY(m_controller->standardConfigurationButton()->isChecked());
        QCOMPARE(shownButtons(), (QStringList{QStringLiteral("WelcomeNext"), QStringLiteral("WelcomeOK")}));
    }

    void thePlayButtonOpensTheConfiguredMovie_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("opened");
        QTest::newRow("no host") << QString() << QString();
        QTest::newRow("a host") << QStringLiteral("https://downloads.example.org") << QStringLiteral("https://downloads.example.org/Videos/Lorvendale/WelcomeMovie.mov");
    }

    void thePlayButtonOpensTheConfiguredMovie()
    {
        QFETCH(QString, host);
        QFETCH(QString, opened);
        if (!host.isEmpty())
            foundation::UserDefaults::standard().setValue(MakerAddresses::downloadHostKey, host);
        open();
        QStringList addresses;
        m_controller->setMovieOpener([&addresses](const QUrl& address) {
            addresses.append(address.toString());
            return true;
        });
        WelcomeWindowLayer* layer = m_controller->welcomeLayer();
        QCOMPARE(layer->isPlayButtonEnabled(), !host.isEmpty());
        layer->mouseDownLayer(layer->playButtonLayer());
        QCOMPARE(addresses, opened.isEmpty() ? QStringList() : QStringList{opened});
        // A title page shown again takes the same player.
        m_controller->welcomeNextButton()->click();
        m_controller->defaultsBackButton()->click();
        addresses.clear();
        m_controller->welcomeLayer()->mouseDownLayer(m_controller->welcomeLayer()->playButtonLayer());
        QCOMPARE(addresses, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void theNewsletterButtonGoesOnceSubscribed()
    {
        foundation::UserDefaults::standard().setValue(KSNewsletterSubscription::pageAddressKey, QStringLiteral("https://news.example.org/subscribe"));
        open();
        QPushButton* button = m_controller->newsletterSubscriptionButton();
        QVERIFY(button->isVisibleTo(m_controller->window()) && button->isEnabled());
        button->click();
        auto* subscription = m_controller->findChild<KSNewsletterSubscription*>();
        QVERIFY(subscription && subscription->dialog());
        subscription->setOpener([](const QUrl&) { return true; });
        subscription->subscribe();
        QVERIFY(!button->isVisibleTo(m_controller->window()));
        closeAndDispose();
        // A new window leaves it out from the start.
        open();
        QVERIFY(!m_controller->newsletterSubscriptionButton()->isVisibleTo(m_controller->window()));
    }

    void withoutASubscriptionPageTheNewsletterButtonIsOff()
    {
        open();
        QVERIFY(!m_controller->newsletterSubscriptionButton()->isEnabled());
    }
};

LORVENDALE_TEST_MAIN(WelcomeWindowTest)
#include "tst_welcomewindow.moc"
