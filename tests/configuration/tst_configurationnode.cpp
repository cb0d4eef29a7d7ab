#include "NodeTestSupport.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"

#include "platform/foundation/StableHash.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/MachineIdentity.h"
#include "platform/system/PreferencesDomain.h"
#include "platform/system/StandardLocations.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using nodetest::PeerResult;
using nodetest::runPeer;
using nodetest::storedOnDisk;
using nodetest::uniqueKey;

namespace {

// The announcements that reach the bus for one node key.
class AnnouncementCounter : public QObject {
public:
    explicit AnnouncementCounter(const QString& nodeKey)
    {
        sys::DistributedNotificationCenter::defaultCenter().addObserver(this, ConfigurationNode::notificationNamePrefix + nodeKey,
            [this](const sys::DistributedNotification& notification) { received.append(notification); });
    }
    QList<sys::DistributedNotification> received;
};

} // namespace

class ConfigurationNodeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
    }

    void machinePrefix()
    {
        const QString prefix = ConfigurationNode::platformKeyPrefix();
        QCOMPARE(prefix, ConfigurationNode::keyPrefixForHash(foundation::stableHash(sys::MachineIdentity::platformUUID())));
        QVERIFY(!prefix.startsWith(QLatin1Char('-')));
        ConfigurationNode node(QStringLiteral("General"));
        QCOMPARE(node.keyPrefix(), prefix + QStringLiteral("_General_"));
        QCOMPARE(node.storedKey(QStringLiteral("Remind")), prefix + QStringLiteral("_General_Remind"));
        QCOMPARE(node.notificationName(), QStringLiteral("Lorvendale_UserDefaultsUpdated_General"));
        QCOMPARE(node.preferenceID(), sys::StandardLocations::preferencesDomain);
        QCOMPARE(node.domain(), QStringLiteral("General"));
        QVERIFY(!QUuid::fromString(node.object()).isNull());
        QVERIFY(node.object() != ConfigurationNode(QStringLiteral("General")).object());
    }

    void prefixOfAHash_data()
    {
        QTest::addColumn<quint32>("hash");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("positive") << quint32(5) << QStringLiteral("5");
        QTest::newRow("zero") << quint32(0) << QStringLiteral("0");
        QTest::newRow("negative") << quint32(0xFFFFFFFFu) << QStringLiteral("1");
        QTest::newRow("largest") << quint32(0x7FFFFFFFu) << QStringLiteral("2147483647");
        QTest::newRow("smallest") << quint32(0x80000000u) << QStringLiteral("2147483648");
    }

    void prefixOfAHash()
    {
        QFETCH(quint32, hash);
        QFETCH(QString, prefix);
        QCOMPARE(ConfigurationNode::keyPrefixForHash(hash), prefix);
    }

    void valuesKeepTheirTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("Grüße"));
        QTest::newRow("integer") << QVariant(qint64(-42));
        QTest::newRow("real") << QVariant(0.25);
        QTest::newRow("flag") << QVariant(false);
        QTest::newRow("date") << QVariant(QDateTime(QDate(2009, 5, 3), QTime(14, 30), Qt::UTC));
        QTest::newRow("data") << QVariant(QByteArray("\x00\x01", 2));
        QTest::newRow("list") << QVariant(QVariantList{QVariantMap{{QStringLiteral("ElementID"), QStringLiteral("Text")}}});
        QTest::newRow("dictionary") << QVariant(QVariantMap{{QStringLiteral("Mirror"), true}});
    }

    void valuesKeepTheirTypes()
    {
        QFETCH(QVariant, value);
        ConfigurationNode node(uniqueKey("Typed"));
        QVERIFY(!node.containsValueForKey(QStringLiteral("Value")));
        node.setValue(value, QStringLiteral("Value"));
        QVERIFY(node.containsValueForKey(QStringLiteral("Value")));
        QCOMPARE(node.value(QStringLiteral("Value")), value);
        const QVariant onDisk = storedOnDisk().value(node.storedKey(QStringLiteral("Value")));
        QCOMPARE(onDisk, value);
        QCOMPARE(onDisk.metaType(), value.metaType());
    }

    void sameValueIsWrittenAndAnnouncedOnce()
    {
        const QString key = uniqueKey("Once");
        AnnouncementCounter announcements(key);
        ConfigurationNode node(key);
        QSignalSpy changes(&node, &ConfigurationNode::valueChanged);
        node.setValue(QStringLiteral("a"), QStringLiteral("Name"));
        node.setValue(QStringLiteral("a"), QStringLiteral("Name"));
        node.setValue(qint64(3), QStringLiteral("Count"));
        node.setValue(3, QStringLiteral("Count"));
        // Nothing stored and nothing to store.
        node.setValue(QVariant(), QStringLiteral("Unset"));
        QVERIFY(!node.containsValueForKey(QStringLiteral("Unset")));
        QVERIFY(sys::DistributedNotificationCenter::defaultCenter().flush());
        QTRY_COMPARE(announcements.received.size(), 2);
        QTest::qWait(200);
        QCOMPARE(announcements.received.size(), 2);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(announcements.received.first().userInfo,
            (QVariantMap{{QStringLiteral("Key"), QStringLiteral("Name")}, {QStringLiteral("Object"), key}}));
        QCOMPARE(announcements.received.first().object, node.object());
    }

    void writingNothingRemovesTheValue()
    {
        ConfigurationNode node(uniqueKey("Removal"));
        node.setValue(QStringLiteral("kept"), QStringLiteral("Name"));
        QSignalSpy changes(&node, &ConfigurationNode::valueChanged);
        node.setValue(QVariant(), QStringLiteral("Name"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(!node.value(QStringLiteral("Name")).isValid());
        QVERIFY(!node.containsValueForKey(QStringLiteral("Name")));
        QVERIFY(!storedOnDisk().contains(node.storedKey(QStringLiteral("Name"))));
    }

    void nodesOfOneKeyHearEachOther()
    {
        const QString key = uniqueKey("General");
        ConfigurationNode writer(key);
        ConfigurationNode reader(key);
        ConfigurationNode other(uniqueKey("App"));
        QSignalSpy writerChanges(&writer, &ConfigurationNode::valueChanged);
        QSignalSpy readerWillChange(&reader, &ConfigurationNode::valueWillChange);
        QSignalSpy otherChanges(&other, &ConfigurationNode::valueChanged);
        QVariant seenInHandler;
        connect(&reader, &ConfigurationNode::valueChanged, this,
            [&](const QString& property) { seenInHandler = reader.value(property); });

        writer.setValue(QStringLiteral("Europe"), QStringLiteral("Location"));
        QTRY_COMPARE(seenInHandler, QVariant(QStringLiteral("Europe")));
        QCOMPARE(readerWillChange.count(), 1);
        QCOMPARE(readerWillChange.first().first().toString(), QStringLiteral("Location"));
        // The writer hears its own write once, not again from the bus.
        QTest::qWait(200);
        QCOMPARE(writerChanges.count(), 1);
        QCOMPARE(otherChanges.count(), 0);
    }

    void firstNodeOfAKeyIsNew()
    {
        const QString key = uniqueKey("Fresh");
        bool isNew = false;
        ConfigurationNode first(key, &isNew);
        QVERIFY(isNew);
        QVERIFY(first.isNew());
        QCOMPARE(storedOnDisk().value(first.storedKey(QStringLiteral("StillExists"))), QVariant(true));
        ConfigurationNode second(key, &isNew);
        QVERIFY(!isNew);
        QVERIFY(!second.isNew());
    }

    void theOtherProgramsWriteArrives()
    {
        const QString key = uniqueKey("Shared");
        ConfigurationNode node(key);
        QVERIFY(node.isNew());
        QString seen;
        connect(&node, &ConfigurationNode::valueChanged, this, [&](const QString& property) {
            if (property == QLatin1String("Location"))
                seen = node.value(property).toString();
        });
        const PeerResult peer = runPeer(key, QStringLiteral("Location"), QStringLiteral("Berlin"));
        QCOMPARE(peer.exitCode, 0);
        QCOMPARE(peer.output, QByteArray("isNew=0"));
        QTRY_COMPARE(seen, QStringLiteral("Berlin"));
        QCOMPARE(node.value(QStringLiteral("Location")), QVariant(QStringLiteral("Berlin")));
    }

    void theOtherProgramsNewKeyIsNewThereOnly()
    {
        const QString key = uniqueKey("PeerFirst");
        QCOMPARE(runPeer(key, QStringLiteral("Name"), QStringLiteral("x")).output, QByteArray("isNew=1"));
        ConfigurationNode node(key);
        QVERIFY(!node.isNew());
        QCOMPARE(node.value(QStringLiteral("Name")), QVariant(QStringLiteral("x")));
    }

    void announcementsWithoutAKeyAreIgnored()
    {
        const QString key = uniqueKey("Broken");
        ConfigurationNode node(key);
        QSignalSpy changes(&node, &ConfigurationNode::valueChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignored a change announcement without a key")));
        sys::DistributedNotificationCenter::defaultCenter().post(node.notificationName(), QStringLiteral("someone else"),
            {{QStringLiteral("Key"), qint64(5)}});
        sys::DistributedNotificationCenter::defaultCenter().post(node.notificationName(), QStringLiteral("someone else"),
            {{QStringLiteral("Key"), QStringLiteral("Name")}});
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("Name"));
    }

    void disposedNodesAreSilent()
    {
        const QString key = uniqueKey("Disposed");
        ConfigurationNode writer(key);
        ConfigurationNode disposed(key);
        ConfigurationNode listener(key);
        QSignalSpy heard(&listener, &ConfigurationNode::valueChanged);
        writer.setValue(QStringLiteral("before"), QStringLiteral("Name"));
        QTRY_COMPARE(heard.count(), 1);
        disposed.dispose();
        QVERIFY(disposed.isDisposed());
        QSignalSpy changes(&disposed, &ConfigurationNode::valueChanged);
        writer.setValue(QStringLiteral("after"), QStringLiteral("Name"));
        QVERIFY(sys::DistributedNotificationCenter::defaultCenter().flush());
        // A node still listening hears the write: the disposed one would have by then.
        QTRY_COMPARE(heard.count(), 2);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!disposed.value(QStringLiteral("Name")).isValid());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("disposed node")));
        disposed.setValue(QStringLiteral("lost"), QStringLiteral("Name"));
        QCOMPARE(writer.value(QStringLiteral("Name")), QVariant(QStringLiteral("after")));
    }

    void aMissingPropertyNameChangesNothing()
    {
        ConfigurationNode node(uniqueKey("Nameless"));
        QSignalSpy changes(&node, &ConfigurationNode::valueChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to set value for nil key$")));
        node.setValue(QStringLiteral("x"), QString());
        QCOMPARE(changes.count(), 0);
        QVERIFY(!node.value(QString()).isValid());
    }

    void nodesShareOneDomain()
    {
        const auto first = sys::PreferencesDomain::open(sys::StandardLocations::preferencesDomain);
        const auto second = sys::PreferencesDomain::open(sys::StandardLocations::preferencesDomain);
        QCOMPARE(first.get(), second.get());
        QVERIFY(first.get() != sys::PreferencesDomain::open(QStringLiteral("org.lorvendale.Other")).get());
    }
};

LORVENDALE_TEST_CORE_MAIN(ConfigurationNodeTest)
#include "tst_configurationnode.moc"
