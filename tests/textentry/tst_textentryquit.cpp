#include "../corestore/FullDisk.h"
#include "../shell/FakeAgentEnvironment.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "MacOS/daypage/text/TextElementViewController.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/application/DiaryAppDelegate.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/system/InstallLayout.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers every alert with yes, at once or, told so, when the test says.
class YesAlerts : public ModalAlerts {
public:
    QStringList shown;
    bool answerLater = false;
    QList<Answer> waiting;

    void show(const Alert& alert, QObject*, Answer answered) override
    {
        shown.append(alert.message);
        if (answerLater)
            waiting.append(std::move(answered));
        else if (answered)
            answered(true);
    }
};

} // namespace

// The program's collectors, which this suite does not need: they would read the machine.
class QuietCollectors : public QObject, public DiaryInitializable, public CollectorManagement {
    Q_OBJECT
public:
    Q_INVOKABLE QuietCollectors() = default;
    bool initWithDiary(Diary* diary) override { return diary != nullptr; }
    void start() override {}
    void stop() override {}
};

// The main program with today's page in its window: what is typed and not yet stored when the
// program quits reaches the store, before the agent takes it.
class TextEntryQuitTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_programFolder;
    std::unique_ptr<DiaryAppDelegate> m_delegate;
    FakeAgentEnvironment* m_environment = nullptr;
    ConfigurationNode m_general{AgentUsage::nodeKey};

    std::shared_ptr<YesAlerts> m_alerts;
    int m_terminations = 0;

    void launch()
    {
        m_terminations = 0;
        m_alerts = std::make_shared<YesAlerts>();
        DiaryAppDelegate::Dependencies dependencies;
        dependencies.alerts = m_alerts;
        dependencies.makeDaemonController = [this](DaemonControllerDelegate* delegate) {
            auto environment = std::make_unique<FakeAgentEnvironment>();
            m_environment = environment.get();
            return std::make_unique<DaemonController>(delegate, std::make_unique<GeneralConfigurationAgentUsage>(), std::move(environment));
        };
        dependencies.terminate = [this](int) { ++m_terminations; };
        dependencies.isTerminating = [this] { return m_terminations > 0; };
        m_delegate = std::make_unique<DiaryAppDelegate>(std::move(dependencies));
        m_delegate->applicationDidFinishLaunching();
    }

    TextElementViewController* todaysEditor() const
    {
        MainWindowController* window = m_delegate->mainWindowController();
        auto* page = window ? qobject_cast<DayViewController*>(window->containerView()->currentViewController()) : nullptr;
        if (!page)
            return nullptr;
        for (ElementContainerViewController* box : page->elementBoxes()) {
            if (auto* editor = qobject_cast<TextElementViewController*>(box->elementViewController()))
                return editor;
        }
        return nullptr;
    }

    static QString textOfToday()
    {
        DiaryDatabaseController reopened;
        if (!reopened.loadDatabase())
            return QStringLiteral("(the store does not load)");
        Day* today = reopened.diary()->dayWithDate(DateAdditions::currentDiaryDateWithZeroTime(), false);
        const QString text = today && today->textElement() ? today->textElement()->text().string() : QString();
        reopened.unloadDatabase();
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        sys::InstallLayout::setProgramDirectory(m_programFolder.path());
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(NeighbourClass::collectorManager, &QuietCollectors::staticMetaObject);
        registry.registerClass<DayViewController>();
        registry.registerClass<TextElementViewController>();
    }

    void init() { QDir(DiaryDatabaseController::databasePath()).removeRecursively(); }

    void cleanup()
    {
        if (m_delegate)
            m_delegate->applicationShouldTerminate();
        m_delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void whatIsTypedBeforeQuittingIsKept_data()
    {
        QTest::addColumn<QString>("usage");
        QTest::newRow("the agent takes the store") << AgentUsage::always;
        QTest::newRow("no agent") << AgentUsage::never;
    }

    void whatIsTypedBeforeQuittingIsKept()
    {
        QFETCH(QString, usage);
        m_general.setValue(usage, AgentUsage::key);
        launch();
        TextElementViewController* editor = todaysEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor->textView(), QStringLiteral("Typed a moment before quitting"));
        QVERIFY(editor->isSavePending());
        m_delegate->applicationShouldTerminate();
        QVERIFY(!m_delegate->databaseController()->loaded());
        if (usage == AgentUsage::always)
            QVERIFY(m_environment->events.join(u'\n').contains(QStringLiteral("connect")));
        QCOMPARE(textOfToday(), QStringLiteral("Typed a moment before quitting"));
    }

    // On a full disk, the text typed a moment before quitting (still waiting for its store) counts
    // among the changes that cannot be saved: the user is asked, and trying again once there is
    // room keeps it.
    void whatIsTypedBeforeQuittingOnAFullDiskIsAskedFor()
    {
        m_general.setValue(AgentUsage::never, AgentUsage::key);
        diarytest::FullDisk disk;
        launch();
        TextElementViewController* editor = todaysEditor();
        QVERIFY(editor);
        disk.setFull(true);
        QTest::keyClicks(editor->textView(), QStringLiteral("Typed while the disk is full"));
        QVERIFY(editor->isSavePending());
        m_alerts->answerLater = true;
        m_delegate->quit();
        QCOMPARE(m_alerts->shown, QStringList{QStringLiteral("Your latest changes cannot be saved.")});
        QCOMPARE(m_terminations, 0);
        // The editor handed its text over for the save that failed.
        QVERIFY(!editor->isSavePending());

        disk.setFull(false);
        const ModalAlerts::Answer tryAgain = m_alerts->waiting.takeFirst();
        tryAgain(true);
        QCOMPARE(m_terminations, 1);
        m_delegate->applicationShouldTerminate();
        QCOMPARE(textOfToday(), QStringLiteral("Typed while the disk is full"));
    }
};

LORVENDALE_TEST_MAIN(TextEntryQuitTest)
#include "tst_textentryquit.moc"
