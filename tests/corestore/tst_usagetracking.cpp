#include "support/TestEnvironment.h"

#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/UsageTracking.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/StandardLocations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// A diagnostics service on 127.0.0.1 that answers every request with one status code and
// remembers what it was sent.
class ServiceStub : public QObject {
    Q_OBJECT
public:
    explicit ServiceStub(int status)
        : m_status(status)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &ServiceStub::accept);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray body;
    };
    QList<Request> requests;

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QByteArray header = buffer->left(headerEnd);
                qsizetype length = 0;
                for (const QByteArray& line : header.split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                const QList<QByteArray> requestLine = header.split('\n').first().trimmed().split(' ');
                requests.append(Request{requestLine.value(0), requestLine.value(1), buffer->mid(headerEnd + 4, length)});
                socket->write(QStringLiteral("HTTP/1.1 %1 Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n").arg(m_status).toLatin1());
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    int m_status;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void useService(const QString& address)
{
    foundation::UserDefaults::standard().setValue(UsageTracking::serviceAddressKey, address);
}

// Starts the upload and waits, serving events, until it has ended.
bool upload(UsageTracking& tracker)
{
    bool finished = false;
    tracker.sendData([&finished] { finished = true; });
    return QTest::qWaitFor([&finished] { return finished; }, 30000);
}

} // namespace

class UsageTrackingTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    int m_next = 0;
    QString newLog() { return m_root.filePath(QStringLiteral("usage%1.log").arg(++m_next)); }

private Q_SLOTS:
    void theSharedLogLiesInTheSupportFolder()
    {
        QCOMPARE(UsageTracking::sharedTracker().path(), ApplicationSupportDirectory::path() + QStringLiteral("/usage.log"));
        QCOMPARE(&UsageTracking::sharedTracker(), &UsageTracking::sharedTracker());
        QCOMPARE(ApplicationSupportDirectory::path(), sys::StandardLocations::applicationSupportDirectory() + QStringLiteral("/Lorvendale"));
        const QString textures = ApplicationSupportDirectory::pathForFolderNamed(QStringLiteral("BackgroundTextures"));
        QCOMPARE(textures, ApplicationSupportDirectory::path() + QStringLiteral("/BackgroundTextures"));
        QVERIFY(QFileInfo(textures).isDir());
    }

    void entriesAreAppendedInCallOrder()
    {
        const UsageTracking tracker(newLog());
        QVERIFY(!tracker.hasUnsentData());
        tracker.info(QStringLiteral("journal already exists"));
        QVERIFY(tracker.hasUnsentData());
        tracker.info(QStringLiteral("dummy select says 'ünïcode'"));
        tracker.info(QString());
        QCOMPARE(contents(tracker.path()), QStringLiteral("journal already exists\ndummy select says 'ünïcode'\n").toUtf8());
    }

    void theLogGoesOnceTheServiceHasIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("server error") << 500;
    }

    void theLogGoesOnceTheServiceHasIt()
    {
        QFETCH(int, status);
        ServiceStub service(status);
        useService(service.address());
        UsageTracking tracker(newLog());
        tracker.info(QStringLiteral("journal already exists"));
        if (status != 200)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("server responding with code 500$")));
        QVERIFY(upload(tracker));
        QVERIFY(!tracker.hasUnsentData());
        QCOMPARE(service.requests.size(), 1);
        QCOMPARE(service.requests.first().method, QByteArray("POST"));
        QCOMPARE(service.requests.first().body, QByteArray("journal already exists\n"));
        const QUrl target(QString::fromLatin1(service.requests.first().target));
        QCOMPARE(target.path(), QStringLiteral("/data"));
        const QUrlQuery query(target);
        QCOMPARE(query.queryItemValue(QStringLiteral("appid")), QStringLiteral("ZAVO"));
        QCOMPARE(query.queryItemValue(QStringLiteral("userid")), tracker.session_id());
    }

    void anUnreachableServiceKeepsTheLog_data()
    {
        QTest::addColumn<QString>("address");
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        QTest::newRow("nobody listens") << unreachable;
        QTest::newRow("nothing configured") << QString();
        QTest::newRow("not a web address") << QStringLiteral("file:///tmp/upload");
    }

    void anUnreachableServiceKeepsTheLog()
    {
        QFETCH(QString, address);
        useService(address);
        UsageTracking tracker(newLog());
        tracker.info(QStringLiteral("journal file still exists"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("error sending data: .*")));
        QVERIFY(upload(tracker));
        QVERIFY(tracker.hasUnsentData());
        QCOMPARE(contents(tracker.path()), QByteArray("journal file still exists\n"));
    }

    void withoutLogNothingIsSent()
    {
        ServiceStub service(200);
        useService(service.address());
        UsageTracking tracker(newLog());
        QVERIFY(upload(tracker));
        QVERIFY(service.requests.isEmpty());
    }

    // The caller goes on at once (launching never waits for the network); what is logged
    // while the upload runs stays for the next one.
    void theUploadRunsWhileTheCallerGoesOn()
    {
        ServiceStub service(200);
        useService(service.address());
        UsageTracking tracker(newLog());
        tracker.info(QStringLiteral("journal already exists"));
        bool finished = false;
        tracker.sendData([&finished] { finished = true; });
        QVERIFY(!finished);
        QVERIFY(service.requests.isEmpty());
        tracker.info(QStringLiteral("journal file still exists"));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        QCOMPARE(service.requests.size(), 1);
        QCOMPARE(service.requests.first().body, QByteArray("journal already exists\n"));
        QCOMPARE(contents(tracker.path()), QByteArray("journal file still exists\n"));
    }

    void everyUploadUsesTheSharedIdentifierUntilItIsRemoved()
    {
        ServiceStub service(200);
        useService(service.address());
        foundation::UserDefaults::standard().setValue(UsageTracking::sharedDomainKey, QStringLiteral("org.example.Maker"));
        for (int i = 0; i < 2; ++i) {
            UsageTracking tracker(newLog());
            tracker.info(QStringLiteral("entry"));
            QVERIFY(upload(tracker));
        }
        QCOMPARE(service.requests.size(), 2);
        QCOMPARE(service.requests.at(0).target, service.requests.at(1).target);
        foundation::PropertyListFile shared(sys::StandardLocations::preferencesDomainFile(QStringLiteral("org.example.Maker")));
        const QString identifier = shared.value(QStringLiteral("session_id")).toString();
        QVERIFY(!identifier.isEmpty());
        QVERIFY(service.requests.first().target.contains(identifier.toLatin1()));

        shared.remove(QStringLiteral("session_id"));
        QVERIFY(shared.synchronize());
        const QString fresh = UsageTracking(newLog()).session_id();
        QVERIFY(!fresh.isEmpty());
        QVERIFY(fresh != identifier);
    }
};

LORVENDALE_TEST_CORE_MAIN(UsageTrackingTest)
#include "tst_usagetracking.moc"
