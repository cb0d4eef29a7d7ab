#include "support/TestEnvironment.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using namespace foundation;

class NotificationCenterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postReachesObserversOfTheNameAndSender()
    {
        NotificationCenter center;
        QObject observer;
        int sender = 0;
        int other = 0;
        QStringList received;
        center.addObserver(&observer, QStringLiteral("Changed"), nullptr, [&](const Notification& n) {
            received << QStringLiteral("any:") + n.userInfo.value(QStringLiteral("k")).toString();
        });
        center.addObserver(&observer, QStringLiteral("Changed"), &sender, [&](const Notification& n) {
            QCOMPARE(n.objectAs<int>(), &sender);
            received << QStringLiteral("sender");
        });
        center.addObserver(&observer, QString(), nullptr, [&](const Notification& n) { received << QStringLiteral("all:") + n.name; });

        center.post(QStringLiteral("Changed"), &sender, {{QStringLiteral("k"), QStringLiteral("v")}});
        center.post(QStringLiteral("Changed"), &other);
        center.post(QStringLiteral("Other"));
        QCOMPARE(received, (QStringList{QStringLiteral("any:v"), QStringLiteral("sender"), QStringLiteral("all:Changed"),
                               QStringLiteral("any:"), QStringLiteral("all:Changed"), QStringLiteral("all:Other")}));
    }

    void observersStopWhenRemovedOrDestroyed()
    {
        NotificationCenter center;
        int calls = 0;
        auto doomed = std::make_unique<QObject>();
        QObject kept;
        center.addObserver(doomed.get(), QStringLiteral("N"), nullptr, [&](const Notification&) { ++calls; });
        center.addObserver(&kept, QStringLiteral("N"), nullptr, [&](const Notification&) { ++calls; });
        center.addObserver(&kept, QStringLiteral("M"), nullptr, [&](const Notification&) { ++calls; });
        center.post(QStringLiteral("N"));
        QCOMPARE(calls, 2);

        doomed.reset();
        center.post(QStringLiteral("N"));
        QCOMPARE(calls, 3);

        center.removeObserver(&kept, QStringLiteral("N"));
        center.post(QStringLiteral("N"));
        QCOMPARE(calls, 3);
        center.post(QStringLiteral("M"));
        QCOMPARE(calls, 4);

        center.removeObserver(&kept);
        center.post(QStringLiteral("M"));
        QCOMPARE(calls, 4);
        QCOMPARE(center.observerCount(), 0);
    }

    void observerRemovedDuringDeliveryIsNotCalled()
    {
        NotificationCenter center;
        QObject first;
        QObject second;
        int secondCalls = 0;
        center.addObserver(&first, QStringLiteral("N"), nullptr, [&](const Notification&) { center.removeObserver(&second); });
        center.addObserver(&second, QStringLiteral("N"), nullptr, [&](const Notification&) { ++secondCalls; });
        center.post(QStringLiteral("N"));
        QCOMPARE(secondCalls, 0);
    }

    void handlerMayPostAndAdd()
    {
        NotificationCenter center;
        QObject observer;
        QStringList order;
        center.addObserver(&observer, QStringLiteral("First"), nullptr, [&](const Notification&) {
            order << QStringLiteral("first");
            center.addObserver(&observer, QStringLiteral("Second"), nullptr, [&](const Notification&) { order << QStringLiteral("second"); });
            center.post(QStringLiteral("Second"));
        });
        center.post(QStringLiteral("First"));
        QCOMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }
};

LORVENDALE_TEST_MAIN(NotificationCenterTest)
#include "tst_notificationcenter.moc"
