#include "support/TestEnvironment.h"

#include "LocalHttpServer.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/NewsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/collectors/news/DaemonNewsDataCollector.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/objectstore/Sqlite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

QByteArray feedOf(const QByteArray& prefix, int entries, const QDateTime& moment)
{
    QByteArray document = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>" + prefix + "</title>";
    const QByteArray date = moment.toString(Qt::RFC2822Date).toLatin1();
    for (int entry = 0; entry < entries; ++entry) {
        const QByteArray identifier = prefix + QByteArray::number(entry);
        document += "<item><guid>" + identifier + "</guid><title>" + identifier + "</title><pubDate>" + date + "</pubDate></item>";
    }
    return document + "</channel></rss>";
}

} // namespace

// The agent as it is built, in a home of its own, following a feed of many entries and a small
// one that the test serves: it ends at once when asked to, whatever it is storing, and loses
// nothing.
class NewsAgentTest : public QObject {
    Q_OBJECT
private:
    static constexpr int bigFeedEntries = 4000;
    LocalHttpServer m_server;

    // The entries of the feed that the agent's feed client remembers as stored.
    int rememberedEntries(const QUrl& feed) const
    {
        foundation::Error error;
        const QString path = QDir(ApplicationSupportDirectory::path()).filePath(DaemonNewsDataCollector::feedDatabaseName);
        if (!QFile::exists(path))
            return 0;
        const auto connection = store::sqlite::Connection::open(path, store::sqlite::Connection::Mode::ReadOnly, &error);
        if (!connection)
            return 0;
        connection->setBusyTimeout(100);
        store::sqlite::Statement count = connection->prepare(QStringLiteral("SELECT count(*) FROM entries WHERE feed = ?"), &error);
        if (!count.isValid())
            return 0;
        count.bind(1, feed.toString(QUrl::FullyEncoded));
        return count.step() == 100 /* SQLITE_ROW */ ? int(count.int64(0)) : 0;
    }

    // What the diary holds of the feed: the articles and how many different ones.
    static std::pair<int, int> storedArticles(const QString& prefix)
    {
        CoreDatabase database(DatabaseModelInfo::diary(), DiaryDatabaseController::databasePath());
        if (!database.open())
            return {-1, -1};
        const QList<NewsElementItem*> items = ContextAdditions::fetchObjectsOf<NewsElementItem>(
            *database.context(), store::Predicate::withFormat(QStringLiteral("internalId BEGINSWITH %@"), prefix));
        QSet<QString> identifiers;
        for (const NewsElementItem* item : items)
            identifiers.insert(item->internalId());
        const std::pair<int, int> result{int(items.size()), int(identifiers.size())};
        database.close(nullptr, true);
        return result;
    }

    static void startAgent(QProcess& agent)
    {
        agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        agent.setStandardOutputFile(QProcess::nullDevice());
        agent.start(QStringLiteral(LORVENDALE_AGENT), {QStringLiteral("-db"), QStringLiteral("connect")});
        QVERIFY(agent.waitForStarted());
    }

    // Ends the agent as a logout would: at once, and well.
    static void terminate(QProcess& agent)
    {
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(agent.processId()), SIGTERM);
        QVERIFY(agent.waitForFinished(30000));
        qInfo("the agent ended %lld ms after SIGTERM", ending.elapsed());
        QVERIFY2(ending.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(ending.elapsed())));
        QCOMPARE(agent.exitStatus(), QProcess::NormalExit);
        QCOMPARE(agent.exitCode(), 0);
    }

private Q_SLOTS:
    void aBusyAgentEndsAtOnceKeepsCollectingAndLosesNothing()
    {
        QVERIFY(m_server.isListening());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_server.put(QStringLiteral("/big.rss"), feedOf("big-", bigFeedEntries, now));
        m_server.put(QStringLiteral("/small.rss"), feedOf("small-", 1, now));
        const QUrl big = m_server.url(QStringLiteral("/big.rss"));
        const QUrl small = m_server.url(QStringLiteral("/small.rss"));
        QVariantList feeds;
        for (const QUrl& feed : {big, small})
            feeds.append(QVariantMap{{NewsElementConfigurationNode::urlKey, feed.toString()}, {NewsElementConfigurationNode::actualUrlKey, feed.toString()}});
        ElementInfo::elementInfoForElementId(QStringLiteral("News"))->configuration()->setValue(feeds, NewsElementConfigurationNode::urlsKey);
        ElementInfo::resetDefaultElements();

        {
            QProcess agent;
            startAgent(agent);
            // The small feed is stored while the big one still is: each feed keeps its turns.
            QTRY_VERIFY2_WITH_TIMEOUT(rememberedEntries(small) == 1 && rememberedEntries(big) > 0,
                                      qPrintable(QStringLiteral("%1 and %2 stored of %3 and %4 fetches").arg(rememberedEntries(small)).arg(rememberedEntries(big))
                                                     .arg(m_server.requests(QStringLiteral("/small.rss"))).arg(m_server.requests(QStringLiteral("/big.rss")))),
                                      60000);
            QVERIFY(rememberedEntries(big) < bigFeedEntries);
            terminate(agent);
        }
        // What the feed client remembers is what the diary holds: nothing remembered that is not
        // stored, so the rest comes again.
        const int remembered = rememberedEntries(big);
        QVERIFY(remembered > 0 && remembered < bigFeedEntries);
        QCOMPARE(storedArticles(QStringLiteral("big-")), std::make_pair(remembered, remembered));
        QCOMPARE(storedArticles(QStringLiteral("small-")), std::make_pair(1, 1));

        // The next start fetches the feed again and stores the rest, each article once.
        {
            QProcess agent;
            startAgent(agent);
            QTRY_COMPARE_WITH_TIMEOUT(rememberedEntries(big), bigFeedEntries, 200000);
            terminate(agent);
        }
        QCOMPARE(storedArticles(QStringLiteral("big-")), std::make_pair(bigFeedEntries, bigFeedEntries));
        QCOMPARE(m_server.requests(QStringLiteral("/big.rss")), 2);
    }
};

LORVENDALE_TEST_MAIN(NewsAgentTest)
#include "tst_newsagent.moc"
