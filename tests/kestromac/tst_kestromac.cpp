#include "support/TestEnvironment.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kestromac/KSAutoUpdate.h"
#include "platform/kestromac/KSNewsletterSubscription.h"
#include "platform/kestromac/KesSystemInformation.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A web server on 127.0.0.1 that answers every request with the same reply.
class FeedServer : public QObject {
    Q_OBJECT
public:
    explicit FeedServer(QByteArray body, QByteArray extraHeaders = {})
        : m_body(std::move(body))
        , m_extraHeaders(std::move(extraHeaders))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\n" + m_extraHeaders
                                  + "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.plist").arg(m_server.serverPort())); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_extraHeaders;
};

QByteArray feed(const QString& version, const QString& address)
{
    return foundation::PropertyList::writeXml(QVariantMap{{QStringLiteral("Version"), version}, {QStringLiteral("Address"), address}});
}

struct Presented {
    QList<KSAutoUpdate::Result> results;
    QList<bool> withDialog;
};

} // namespace

class KestroMacTest : public QObject {
    Q_OBJECT

private:
    // Runs one check against the address and answers what it found.
    static KSAutoUpdate::Result check(const QUrl& address, const QString& currentVersion, bool withDialog, Presented* presented = nullptr)
    {
        KSAutoUpdate update;
        update.setFeedAddress(address);
        update.setCurrentVersion(QVersionNumber::fromString(currentVersion));
        Presented local;
        Presented& sink = presented ? *presented : local;
        update.setPresenter([&sink](const KSAutoUpdate::Result& result, bool dialog) {
            sink.results.append(result);
            sink.withDialog.append(dialog);
        });
        QSignalSpy finished(&update, &KSAutoUpdate::checkFinished);
        update.checkForUpdateWithDialog(withDialog);
        if (finished.isEmpty() && !finished.wait(10000))
            return {};
        return finished.first().first().value<KSAutoUpdate::Result>();
    }

private Q_SLOTS:
    void feedsAreReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("version");
        QTest::newRow("release") << feed(QStringLiteral("1.2.3"), QStringLiteral("https://example.org/download")) << true << QStringLiteral("1.2.3");
        QTest::newRow("http page") << feed(QStringLiteral("2"), QStringLiteral("http://example.org/")) << true << QStringLiteral("2");
        QTest::newRow("file address") << feed(QStringLiteral("2.0"), QStringLiteral("file:///etc/passwd")) << false << QString();
        QTest::newRow("script address") << feed(QStringLiteral("2.0"), QStringLiteral("javascript:alert(1)")) << false << QString();
        QTest::newRow("no version") << feed(QStringLiteral("soon"), QStringLiteral("https://example.org/")) << false << QString();
        QTest::newRow("not a dictionary") << foundation::PropertyList::writeXml(QVariantList{1, 2}) << false << QString();
        QTest::newRow("not a property list") << QByteArray("<html>hello</html>") << false << QString();
        QTest::newRow("empty") << QByteArray() << false << QString();
    }

    void feedsAreReadStrictly()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, valid);
        QFETCH(QString, version);
        QString why;
        const std::optional<KSAutoUpdate::Release> release = KSAutoUpdate::parseFeed(data, &why);
        QCOMPARE(release.has_value(), valid);
        if (valid)
            QCOMPARE(release->version, QVersionNumber::fromString(version));
        else
            QVERIFY(!why.isEmpty());
    }

    void theTextsComeFromTheStringsTables()
    {
        QVERIFY(LocalizationAdditions::localizedStringForKey(QStringLiteral("NewerVersionAvailable"), QStringLiteral("KSAutoUpdate")).contains(QStringLiteral("%2")));
        QVERIFY(LocalizationAdditions::localizedStringForKey(QStringLiteral("Invitation"), QStringLiteral("KSNewsletterSubscription")).contains(QStringLiteral("%1")));
    }

    void aNewerVersionIsToldAlsoWithoutDialog()
    {
        FeedServer server(feed(QStringLiteral("1.1.0"), QStringLiteral("https://example.org/lorvendale")));
        Presented presented;
        const KSAutoUpdate::Result result = check(server.address(), QStringLiteral("1.0.0"), false, &presented);
        QCOMPARE(result.outcome, KSAutoUpdate::Outcome::NewerVersion);
        QCOMPARE(result.release.address, QUrl(QStringLiteral("https://example.org/lorvendale")));
        QCOMPARE(presented.withDialog, QList<bool>{false});
        QVERIFY(KSAutoUpdate::messageForResult(result).contains(QStringLiteral("https://example.org/lorvendale")));
        QCOMPARE(server.requests, 1);
    }

    void theSameOrAnOlderVersionIsUpToDate_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::newRow("same") << QStringLiteral("1.0.0");
        QTest::newRow("same, shorter") << QStringLiteral("1.0");
        QTest::newRow("older") << QStringLiteral("0.9.9");
    }

    void theSameOrAnOlderVersionIsUpToDate()
    {
        QFETCH(QString, offered);
        FeedServer server(feed(offered, QStringLiteral("https://example.org/")));
        QCOMPARE(check(server.address(), QStringLiteral("1.0.0"), true).outcome, KSAutoUpdate::Outcome::UpToDate);
    }

    void nothingIsFetchedWithoutAFeedAddress()
    {
        KSAutoUpdate update;
        QVERIFY(update.feedAddress().isEmpty());
        QCOMPARE(check(QUrl(), QStringLiteral("1.0.0"), true).outcome, KSAutoUpdate::Outcome::NoFeed);
    }

    void theFeedAddressIsASetting()
    {
        foundation::UserDefaults::standard().setValue(KSAutoUpdate::feedAddressKey, QStringLiteral("https://updates.example.org/feed"));
        QCOMPARE(KSAutoUpdate().feedAddress(), QUrl(QStringLiteral("https://updates.example.org/feed")));
        foundation::UserDefaults::standard().remove(KSAutoUpdate::feedAddressKey);
    }

    void onlyWebAddressesAreFetched()
    {
        const KSAutoUpdate::Result result = check(QUrl(QStringLiteral("file:///etc/hostname")), QStringLiteral("1.0.0"), true);
        QCOMPARE(result.outcome, KSAutoUpdate::Outcome::Failed);
        QVERIFY(result.reason.contains(QStringLiteral("not an http or https address")));
    }

    void anOversizedFeedFails()
    {
        FeedServer server(QByteArray(KSAutoUpdate::maximumFeedSize + 100, 'x'));
        QCOMPARE(check(server.address(), QStringLiteral("1.0.0"), true).outcome, KSAutoUpdate::Outcome::Failed);
    }

    void anUnreachableFeedFails()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        const KSAutoUpdate::Result result = check(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), QStringLiteral("1.0.0"), false);
        QCOMPARE(result.outcome, KSAutoUpdate::Outcome::Failed);
    }

    void theNewsletterPageOpensOnlyWhenSet()
    {
        static QList<QUrl> opened;
        opened.clear();
        foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
        defaults.remove(KSNewsletterSubscription::subscribedKey);
        QVERIFY(!KSNewsletterSubscription::hasAlreadySubscribedToNewsletter());

        KSNewsletterSubscription without;
        without.setOpener([](const QUrl& address) {
            opened.append(address);
            return true;
        });
        without.openAsSheet(nullptr);
        QVERIFY(without.dialog());
        QVERIFY(!without.dialog()->findChild<QPushButton*>(QStringLiteral("subscribe")));
        without.notNow();
        QVERIFY(!without.dialog());

        defaults.setValue(KSNewsletterSubscription::pageAddressKey, QStringLiteral("javascript:run()"));
        QVERIFY(KSNewsletterSubscription::pageAddress().isEmpty());
        defaults.setValue(KSNewsletterSubscription::pageAddressKey, QStringLiteral("https://example.org/newsletter"));
        KSNewsletterSubscription with;
        with.setOpener([](const QUrl& address) {
            opened.append(address);
            return true;
        });
        with.openAsSheet(nullptr);
        QPushButton* subscribe = with.dialog()->findChild<QPushButton*>(QStringLiteral("subscribe"));
        QVERIFY(subscribe);
        QVERIFY(with.dialog()->findChild<QLabel*>(QStringLiteral("text"))->text().contains(QStringLiteral("https://example.org/newsletter")));
        subscribe->click();
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/newsletter"))});
        QVERIFY(KSNewsletterSubscription::hasAlreadySubscribedToNewsletter());
        defaults.remove(KSNewsletterSubscription::pageAddressKey);
        defaults.remove(KSNewsletterSubscription::subscribedKey);
    }

    void theSystemOffersWhatTheMainWindowAsks()
    {
        QVERIFY(KesSystemInformation::RunningOnLionOrLater());
    }
};

LORVENDALE_TEST_MAIN(KestroMacTest)
#include "tst_kestromac.moc"
