#include "support/TestEnvironment.h"

#include "collectors/CollectorTestSupport.h"
#include "images/SampleImages.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/capture/ScreenCaptureCollector.h"
#include "MacOS/collectors/capture/ScreenCaptureStoring.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/ClassRegistry.h"

#include <QtTest>

// The collector of the screen-capture kind, made by the manager from the page layout, storing
// what the agent's status menu captured.
class ScreenCaptureCollectorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    int m_beeps = 0;

    static ConfigurationNode* node() { return ElementInfo::elementInfoForElementId(QStringLiteral("ScreenCapture"))->configuration(); }
    QList<ScreenCaptureElementItem*> storedCaptures() { return ContextAdditions::fetchObjectsOf<ScreenCaptureElementItem>(m_fixture->context(), {}); }

    DaemonDataCollector* collector() const
    {
        for (DaemonDataCollector* candidate : m_manager->collectors()) {
            if (candidate->elementInfo()->id() == QStringLiteral("ScreenCapture"))
                return candidate;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before the registry looks the kinds' classes up.
        foundation::ClassRegistry::shared().registerClass<ScreenCaptureCollector>();
        ElementInfo::elementsConfiguration()->setValue(QVariantList{QVariantMap{{ElementInfo::elementIdKey, QStringLiteral("ScreenCapture")}}},
                                                       ElementInfo::defaultElementsKey);
    }

    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_manager->start();
        m_beeps = 0;
        appkit::setBeepHandler([this] { ++m_beeps; });
        node()->setValue(QVariant(), ScreenCaptureStoring::lastCaptureKey);
    }

    void cleanup()
    {
        appkit::setBeepHandler({});
        collectortest::endManager(m_manager);
        m_fixture.reset();
    }

    void theLayoutGivesTheKindItsCollector()
    {
        QVERIFY(qobject_cast<ScreenCaptureCollector*>(collector()));
        QVERIFY(collector()->isStarted());
    }

    void aCapturedPictureGoesToTheEndOfToday()
    {
        collector()->menuBarMessage(QStringLiteral("CapturedData"), sampleimages::jpeg({320, 200}, Qt::darkGreen));
        collector()->menuBarMessage(QStringLiteral("any name"), sampleimages::jpeg({200, 320}, Qt::darkRed));
        QCOMPARE(m_beeps, 0);
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(node()->value(ScreenCaptureStoring::lastCaptureKey).toDateTime().isValid());

        m_fixture->reopen();
        Day* today = m_fixture->diary()->dayWithDate(DateAdditions::currentDiaryDate(), false);
        QVERIFY(today);
        const QList<ScreenCaptureElementItem*> items = today->screenCaptureElement()->sortedItems();
        QCOMPARE(items.size(), 2);
        QVERIFY(items.first()->index() < items.last()->index());
    }

    void aCaptureThatCannotBeStoredIsLoggedAndLeavesNothing_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<int>("size");
        QTest::newRow("no picture") << QVariant(QByteArray("not a picture")) << 13;
        QTest::newRow("nothing") << QVariant() << 0;
    }

    void aCaptureThatCannotBeStoredIsLoggedAndLeavesNothing()
    {
        QFETCH(QVariant, payload);
        QFETCH(int, size);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error importing captured data \\(%1 bytes\\) into database: .+").arg(size)));
        collector()->menuBarMessage(QStringLiteral("CapturedData"), payload);
        QCOMPARE(m_beeps, 1);
        QVERIFY(!m_fixture->context().hasChanges());
        QVERIFY(storedCaptures().isEmpty());
        QVERIFY(!node()->value(ScreenCaptureStoring::lastCaptureKey).isValid());
    }
};

LORVENDALE_TEST_MAIN(ScreenCaptureCollectorTest)
#include "tst_screencapturecollector.moc"
