#include "support/TestEnvironment.h"

#include "Core/dates/ClockChangeTracker.h"
#include "Core/dates/DateAdditions.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/SleepWatcher.h"
#include "platform/system/SystemClockWatcher.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

const QString zoneInfo = QStringLiteral("/usr/share/zoneinfo/");

// Counts the clock-change notifications of the default center.
class ClockChangeCounter {
public:
    ClockChangeCounter()
    {
        foundation::NotificationCenter::defaultCenter().addObserverKey(this, ClockChangeTracker::systemClockDidChangeNotification, nullptr,
            [this](const foundation::Notification& notification) {
                ++count;
                objects.append(notification.object);
                userInfos.append(notification.userInfo);
            });
    }
    ~ClockChangeCounter() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

    int count = 0;
    QList<const void*> objects;
    QList<QVariantMap> userInfos;
};

void useSystemTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Points the link at a zone the way system tools do: a new link renamed over the old one.
bool pointZoneLink(const QString& link, const QString& zone)
{
    const QString fresh = link + QStringLiteral(".new");
    QFile::remove(fresh);
    return QFile::link(zoneInfo + zone, fresh) && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

class ClockChangeTrackerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(zoneInfo + QStringLiteral("Europe/Berlin")), "the time zone database is missing");
        useSystemTimeZone("Europe/Berlin");
        DateAdditions::updateSystemTimeZone();
    }

    void eachTrackedEventPostsOneClockChange()
    {
        ClockChangeCounter counter;
        ClockChangeTracker::timeChangedNotification();
        ClockChangeTracker::wakeNotification();
        ClockChangeTracker::timeZoneChangedNotification();
        QCOMPARE(counter.count, 3);
        for (int i = 0; i < counter.count; ++i) {
            QCOMPARE(counter.objects.at(i), ClockChangeTracker::notificationObject());
            QVERIFY(counter.userInfos.at(i).isEmpty());
        }
    }

    void zoneChangeRefreshesTheZoneAndPostsOnce()
    {
        QTemporaryDir folder;
        const QString link = folder.filePath(QStringLiteral("localtime"));
        QVERIFY(pointZoneLink(link, QStringLiteral("Europe/Berlin")));
        ClockChangeTracker tracker({link, std::nullopt});
        ClockChangeCounter counter;

        useSystemTimeZone("America/New_York");
        QVERIFY(pointZoneLink(link, QStringLiteral("America/New_York")));
        QTRY_COMPARE(counter.count, 1);
        QCOMPARE(DateAdditions::systemTimeZone().id(), QByteArray("America/New_York"));

        // Pointing the link at the zone it already names, or changing other files of the
        // folder, is no change of zone.
        QVERIFY(pointZoneLink(link, QStringLiteral("America/New_York")));
        QFile other(folder.filePath(QStringLiteral("hosts")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("127.0.0.1 localhost\n");
        other.close();
        QTest::qWait(800);
        QCOMPARE(counter.count, 1);

        useSystemTimeZone("Europe/Berlin");
        QVERIFY(pointZoneLink(link, QStringLiteral("Europe/Berlin")));
        QTRY_COMPARE(counter.count, 2);
        QCOMPARE(DateAdditions::systemTimeZone().id(), QByteArray("Europe/Berlin"));
    }

    void zoneFileRewrittenInPlacePostsOnce()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("localtime"));
        QVERIFY(QFile::copy(zoneInfo + QStringLiteral("Europe/Berlin"), path));
        ClockChangeTracker tracker({path, std::nullopt});
        ClockChangeCounter counter;

        QFile zoneFile(path);
        QFile newYork(zoneInfo + QStringLiteral("America/New_York"));
        QVERIFY(zoneFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && newYork.open(QIODevice::ReadOnly));
        zoneFile.write(newYork.readAll());
        zoneFile.close();
        QTRY_COMPARE(counter.count, 1);
    }

    // The login manager announces sleep and wake; only waking up moves the clock.
    void wakeFromSleepPostsOnce()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "needs a session bus: run under dbus-run-session");
        QVERIFY(bus.registerService(sys::SleepWatcher::loginManagerService));
        ClockChangeTracker tracker({QDir::temp().filePath(QStringLiteral("no-such-zone-file")), bus});
        ClockChangeCounter counter;

        const auto announce = [&bus](bool sleeping) {
            QDBusMessage signal = QDBusMessage::createSignal(
                sys::SleepWatcher::loginManagerPath, sys::SleepWatcher::loginManagerInterface, QStringLiteral("PrepareForSleep"));
            signal << sleeping;
            QVERIFY(bus.send(signal));
        };
        announce(true);
        announce(false);
        QTRY_COMPARE(counter.count, 1);
        QTest::qWait(300);
        QCOMPARE(counter.count, 1);
        bus.unregisterService(sys::SleepWatcher::loginManagerService);
    }

    void clockIsWatched()
    {
        // A real jump of the wall clock needs a privilege that tests must not use; the watch
        // must at least be in place and stay quiet while nobody sets the clock.
        sys::SystemClockWatcher watcher;
        QVERIFY(watcher.isWatching());
        QSignalSpy changes(&watcher, &sys::SystemClockWatcher::clockChanged);
        QTest::qWait(200);
        QCOMPARE(changes.count(), 0);
    }

    void startTrackingFixesTheZoneOnce()
    {
        useSystemTimeZone("America/New_York");
        ClockChangeTracker::startTracking();
        ClockChangeTracker::startTracking();
        QCOMPARE(DateAdditions::systemTimeZone().id(), QByteArray("America/New_York"));
    }
};

LORVENDALE_TEST_CORE_MAIN(ClockChangeTrackerTest)
#include "tst_clockchangetracker.moc"
