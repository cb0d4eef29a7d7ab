#include "support/TestEnvironment.h"

#include "platform/system/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QProcess>
#include <QUuid>
#include <QtTest>

namespace {

// Records what one observer receives. Other suites post on the same bus, so an observer of
// every name keeps only what this process posted.
class Recorder : public QObject {
public:
    Recorder(sys::DistributedNotificationCenter& center, const QString& name)
    {
        center.addObserver(this, name, [this, name](const sys::DistributedNotification& notification) {
            if (!name.isNull() || notification.senderPid == QCoreApplication::applicationPid())
                received.append(notification);
        });
    }

    QList<sys::DistributedNotification> received;
};

// A name no other suite on the same bus uses.
QString uniqueName(const char* stem)
{
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

class DistributedNotificationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        QVERIFY(center().isConnected());
    }

    void valuesKeepTheirTypesAndTheSenderIsNamed()
    {
        const QString name = uniqueName("Typed");
        Recorder recorder(center(), name);
        const QVariantMap userInfo{{QStringLiteral("Text"), QStringLiteral("Grüße")},
            {QStringLiteral("Integer"), qint64(-7)},
            {QStringLiteral("Real"), 2.5},
            {QStringLiteral("Flag"), true},
            {QStringLiteral("Date"), QDateTime(QDate(2009, 5, 3), QTime(14, 30), Qt::UTC)},
            {QStringLiteral("Data"), QByteArray("\x00\xff", 2)},
            {QStringLiteral("List"), QVariantList{QStringLiteral("a"), qint64(1)}},
            {QStringLiteral("Dictionary"), QVariantMap{{QStringLiteral("Key"), QStringLiteral("General")}}}};
        QVERIFY(center().post(name, QStringLiteral("the object"), userInfo));
        QTRY_COMPARE(recorder.received.size(), 1);
        const sys::DistributedNotification& notification = recorder.received.first();
        QCOMPARE(notification.name, name);
        QCOMPARE(notification.object, QStringLiteral("the object"));
        QCOMPARE(notification.userInfo, userInfo);
        for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it)
            QCOMPARE(notification.userInfo.value(it.key()).metaType(), it.value().metaType());
        QCOMPARE(notification.senderService, QDBusConnection::sessionBus().baseService());
        QCOMPARE(notification.senderPid, std::optional<qint64>(QCoreApplication::applicationPid()));
    }

    void observersGetTheirNamesOnly()
    {
        const QString first = uniqueName("First");
        const QString second = uniqueName("Second");
        Recorder firstOnly(center(), first);
        Recorder everything(center(), QString());
        center().post(first);
        center().post(second);
        QTRY_COMPARE(everything.received.size(), 2);
        QCOMPARE(firstOnly.received.size(), 1);
        QCOMPARE(firstOnly.received.first().name, first);
        QCOMPARE(everything.received.at(1).name, second);
    }

    void removedAndDestroyedObserversHearNothing()
    {
        const QString name = uniqueName("Gone");
        Recorder staying(center(), name);
        Recorder removed(center(), name);
        center().removeObserver(&removed, name);
        {
            Recorder destroyed(center(), name);
        }
        center().post(name);
        QTRY_COMPARE(staying.received.size(), 1);
        QCOMPARE(removed.received.size(), 0);
    }

    void anotherProcessIsNamedWithItsProcessId()
    {
        const QString name = uniqueName("FromPeer");
        Recorder recorder(center(), name);
        QProcess peer;
        peer.start(QStringLiteral(NOTIFICATION_PEER), {name, QStringLiteral("peer object")});
        QVERIFY2(peer.waitForStarted(), qPrintable(peer.errorString()));
        QTRY_COMPARE(recorder.received.size(), 1);
        const sys::DistributedNotification& notification = recorder.received.first();
        QCOMPARE(notification.object, QStringLiteral("peer object"));
        QCOMPARE(notification.userInfo.value(QStringLiteral("Number")), QVariant(qint64(42)));
        QCOMPARE(notification.userInfo.value(QStringLiteral("Data")), QVariant(QByteArray("\x00\x01\xff", 3)));
        QCOMPARE(notification.userInfo.value(QStringLiteral("When")).toDateTime(), QDateTime(QDate(2009, 5, 3), QTime(14, 30), Qt::UTC));
        QVERIFY(notification.senderService != QDBusConnection::sessionBus().baseService());
        QCOMPARE(notification.senderPid, std::optional<qint64>(peer.processId()));
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished());
        QCOMPARE(peer.exitCode(), 0);
    }

    // Anyone on the bus can send a signal of our interface; what we cannot read is dropped.
    void malformedNotificationsAreIgnored_data()
    {
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("warning");
        QTest::newRow("too few arguments") << QVariantList{QStringLiteral("x")} << QStringLiteral("malformed");
        QTest::newRow("wrong types") << QVariantList{QStringLiteral("x"), 3, QByteArray()} << QStringLiteral("malformed");
        QTest::newRow("user information not a property list") << QVariantList{QStringLiteral("x"), QString(), QByteArray("<dict>")}
                                                              << QStringLiteral("cannot be read");
        QTest::newRow("user information not a dictionary")
            << QVariantList{QStringLiteral("x"), QString(), QByteArray("<plist version=\"1.0\"><array/></plist>")} << QStringLiteral("not a dictionary");
    }

    void malformedNotificationsAreIgnored()
    {
        QFETCH(QVariantList, arguments);
        QFETCH(QString, warning);
        const QString name = uniqueName("AfterBad");
        Recorder everything(center(), QString());
        QDBusMessage bad = QDBusMessage::createSignal(
            sys::DistributedNotificationCenter::objectPath, sys::DistributedNotificationCenter::interfaceName, sys::DistributedNotificationCenter::signalName);
        bad.setArguments(arguments);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        QVERIFY(QDBusConnection::sessionBus().send(bad));
        center().post(name);
        QTRY_COMPARE(everything.received.size(), 1);
        QCOMPARE(everything.received.first().name, name);
    }

    void withoutABusNotificationsStayInTheProcess()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no session bus")));
        sys::DistributedNotificationCenter local(QDBusConnection(QStringLiteral("no bus at all")));
        QVERIFY(!local.isConnected());
        Recorder recorder(local, QStringLiteral("Local"));
        QVERIFY(local.post(QStringLiteral("Local"), QStringLiteral("object"), {{QStringLiteral("Key"), QStringLiteral("General")}}));
        QVERIFY(recorder.received.isEmpty());
        QTRY_COMPARE(recorder.received.size(), 1);
        QCOMPARE(recorder.received.first().senderPid, std::optional<qint64>(QCoreApplication::applicationPid()));
        QVERIFY(local.flush());
    }

    void oversizedUserInformationIsNotSent()
    {
        const QString name = uniqueName("Large");
        Recorder recorder(center(), name);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too large")));
        QVERIFY(!center().post(name, QString(), {{QStringLiteral("Data"), QByteArray(sys::DistributedNotificationCenter::maximumUserInfoSize, 'x')}}));
        // What is posted after it arrives; the oversized one would have come first.
        QVERIFY(center().post(name, QString(), {{QStringLiteral("Data"), QByteArray("small")}}));
        QTRY_COMPARE(recorder.received.size(), 1);
        QCOMPARE(recorder.received.first().userInfo.value(QStringLiteral("Data")).toByteArray(), QByteArray("small"));
    }

private:
    static sys::DistributedNotificationCenter& center() { return sys::DistributedNotificationCenter::defaultCenter(); }
};

LORVENDALE_TEST_CORE_MAIN(DistributedNotificationsTest)
#include "tst_distributednotifications.moc"
