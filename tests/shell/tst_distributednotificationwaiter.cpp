#include "support/TestEnvironment.h"

#include "MacOS/shell/process/DistributedNotificationWaiter.h"
#include "platform/system/DistributedNotificationCenter.h"

#include <QApplication>
#include <QTest>
#include <QUuid>

namespace {

struct RecordingDelegate : DistributedNotificationWaiterDelegate {
    QStringList heard;
    void distributedNotificationWaiterTimedOut(DistributedNotificationWaiter*) override { heard.append(QStringLiteral("timed out")); }
    void distributedNotificationWaiterReceivedAnswer(DistributedNotificationWaiter*) override { heard.append(QStringLiteral("answer")); }
    void distributedNotificationWaiterIntermediateAnswer(DistributedNotificationWaiter*) override { heard.append(QStringLiteral("intermediate")); }
};

} // namespace

// A request to the other program and the wait for its answer.
class DistributedNotificationWaiterTest : public QObject {
    Q_OBJECT

private:
    // Names of this run only: other suites post on the same bus.
    QString m_request = QStringLiteral("WaiterRequest_") + QUuid::createUuid().toString(QUuid::Id128);
    QString m_intermediate = m_request + QStringLiteral("_Intermediate");
    QString m_response = m_request + QStringLiteral("_Response");
    sys::DistributedNotificationCenter& center() { return sys::DistributedNotificationCenter::defaultCenter(); }

    // Answers every request the way the test row asks.
    void answerWith(const QStringList& answers, QObject& context)
    {
        center().addObserver(&context, m_request, [this, answers](const sys::DistributedNotification&) {
            for (const QString& answer : answers)
                center().post(answer);
        });
    }

private Q_SLOTS:
    void theAnswerEndsTheWait()
    {
        QObject peer;
        answerWith({m_response}, peer);
        RecordingDelegate delegate;
        DistributedNotificationWaiter waiter(m_request, QString(), m_response, 5.0, &delegate, true);
        QTRY_COMPARE(delegate.heard, QStringList{QStringLiteral("answer")});
        QVERIFY(!waiter.isTimerPending());
    }

    void noAnswerTimesOut()
    {
        RecordingDelegate delegate;
        DistributedNotificationWaiter waiter(m_request, m_intermediate, m_response, 0.1, &delegate, true);
        QTRY_COMPARE(delegate.heard, QStringList{QStringLiteral("timed out")});
    }

    void anIntermediateAnswerWaitsWithoutLimit()
    {
        QObject peer;
        answerWith({m_intermediate}, peer);
        RecordingDelegate delegate;
        // A limit the intermediate answer meets on a loaded machine too; after it none is left.
        DistributedNotificationWaiter waiter(m_request, m_intermediate, m_response, 30.0, &delegate, true);
        QTRY_COMPARE(delegate.heard, QStringList{QStringLiteral("intermediate")});
        // The limit is off: no timer waits any more.
        QVERIFY(!waiter.isTimerPending());
        center().post(m_response);
        QTRY_COMPARE(delegate.heard, (QStringList{QStringLiteral("intermediate"), QStringLiteral("answer")}));
    }

    void nothingIsSentUntilAsked()
    {
        QObject peer;
        int requests = 0;
        center().addObserver(&peer, m_request, [&requests](const sys::DistributedNotification&) { ++requests; });
        RecordingDelegate delegate;
        DistributedNotificationWaiter waiter(m_request, QString(), m_response, 5.0, &delegate, false);
        QVERIFY(!waiter.isObserving());
        QVERIFY(!waiter.isTimerPending());
        waiter.sendRequest();
        // Notifications of one sender arrive in order: a request made at the construction would
        // have come first.
        QTRY_VERIFY(requests > 0);
        QCOMPARE(requests, 1);
    }

    void disposeStopsListeningAndWaiting()
    {
        RecordingDelegate delegate;
        DistributedNotificationWaiter waiter(m_request, m_intermediate, m_response, 0.1, &delegate, true);
        waiter.dispose();
        QVERIFY(!waiter.isObserving());
        QVERIFY(!waiter.isTimerPending());
        // A later notification that is heard tells that the response has been delivered too.
        QObject witness;
        int witnessed = 0;
        const QString later = m_request + QStringLiteral("_Later");
        center().addObserver(&witness, later, [&witnessed](const sys::DistributedNotification&) { ++witnessed; });
        center().post(m_response);
        center().post(later);
        QTRY_COMPARE(witnessed, 1);
        QVERIFY(delegate.heard.isEmpty());
    }
};

LORVENDALE_TEST_MAIN(DistributedNotificationWaiterTest)
#include "tst_distributednotificationwaiter.moc"
