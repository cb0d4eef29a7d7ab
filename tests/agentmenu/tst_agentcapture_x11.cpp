#include "AgentMenuPrograms.h"

#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/registry/ElementInfo.h"

#include <QTest>

using namespace agentmenu;

// On an X server of its own, with the main program closed: the agent's panel captures the
// screen and records the feeling, and today's page keeps both.
class AgentCaptureTest : public QObject {
    Q_OBJECT

private:
    testsupport::PrivateBus m_bus;

    static bool notedToday(const QString& elementId, const QString& key)
    {
        ConfigurationNode node(elementId);
        return QTest::qWaitFor([&node, &key] { return node.value(key).toDateTime() >= DateAdditions::currentDiaryDateWithZeroTime(); }, 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        QVERIFY(m_bus.becomeSessionBus());
        killAll();
        ElementInfo::resetDefaultElements();
    }

    void cleanupTestCase()
    {
        killAll();
    }

    void thePanelStoresACaptureAndTheFeelingIntoTodaysPage()
    {
        QProcess agent;
        const Ending ending{agent};
        QVERIFY(start(agent, agentPath()));
        QVERIFY(waitUntilServing(agent.processId()));

        QVERIFY(driveOnceReady(QStringLiteral("captureScreen")));
        // The view notes the capture once it has sent it.
        QVERIFY(notedToday(QStringLiteral("ScreenCapture"), QStringLiteral("LastCapture")));
        QVERIFY(driveOnceReady(QStringLiteral("chooseFeeling"), {-2}));
        QVERIFY(notedToday(QStringLiteral("Feeling"), QStringLiteral("LastSpecifyDate")));

        testsupport::endProcess(agent);
        QCOMPARE(agent.exitStatus(), QProcess::NormalExit);
        qint64 captures = 0;
        std::optional<qint64> feeling;
        QVERIFY(readToday([&](Day* today) {
            captures = today->screenCaptureElement()->items().size();
            feeling = today->feelingElement()->value();
        }));
        QCOMPARE(captures, 1);
        QCOMPARE(feeling, std::optional<qint64>(-2));
    }
};

LORVENDALE_TEST_MAIN(AgentCaptureTest)
#include "tst_agentcapture_x11.moc"
