#include "support/TestEnvironment.h"

#include "LocalHttpServer.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/NewsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ApplicationSupportDirectory.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/collectors/news/DaemonNewsDataCollector.h"
#include "MacOS/shell/agent/AgentUsage.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "platform/objectstore/Sqlite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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

// Both programs as they are built, in a home of their own, following a feed of many entries
// (and the agent a small one too) that the test serves: each ends at once when asked to,
// whatever it is storing, and loses nothing.
class NewsProgramsTest : public QObject {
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

    static void start(QProcess& program, const QString& path, const QStringList& arguments = {})
    {
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(path, arguments);
        QVERIFY(program.waitForStarted());
    }

    static void startAgent(QProcess& agent)
    {
        start(agent, QStringLiteral(LORVENDALE_AGENT), {QStringLiteral("-db"), QStringLiteral("connect")});
    }

    // Ends the program as a logout would: at once, and well.
    static void terminate(QProcess& program)
    {
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        qInfo("%s ended %lld ms after SIGTERM", qPrintable(QFileInfo(program.program()).fileName()), ending.elapsed());
        QVERIFY2(ending.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(ending.elapsed())));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    static void follow(const QList<QUrl>& urls)
    {
        QVariantList feeds;
        for (const QUrl& feed : urls)
            feeds.append(QVariantMap{{NewsElementConfigurationNode::urlKey, feed.toString()}, {NewsElementConfigurationNode::actualUrlKey, feed.toString()}});
        ElementInfo::elementInfoForElementId(QStringLiteral("News"))->configuration()->setValue(feeds, NewsElementConfigurationNode::urlsKey);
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
        follow({big, small});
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
            QTRY_VERIFY2_WITH_TIMEOUT(rememberedEntries(big) == bigFeedEntries,
                                      qPrintable(QStringLiteral("%1 stored of %2 fetches").arg(rememberedEntries(big)).arg(m_server.requests(QStringLiteral("/big.rss")))),
                                      150000);
            terminate(agent);
        }
        QCOMPARE(storedArticles(QStringLiteral("big-")), std::make_pair(bigFeedEntries, bigFeedEntries));
        QCOMPARE(m_server.requests(QStringLiteral("/big.rss")), 2);
    }

    // The main program stores the feed as the agent does, while its window shows today's page,
    // where the news arrive.
    void theMainProgramShowingTodaysNewsEndsAtOnce()
    {
        m_server.put(QStringLiteral("/main.rss"), feedOf("main-", bigFeedEntries, QDateTime::currentDateTimeUtc()));
        const QUrl feed = m_server.url(QStringLiteral("/main.rss"));
        follow({feed});
        ElementInfo::resetDefaultElements();
        ConfigurationNode general(AgentUsage::nodeKey);
        general.setValue(AgentUsage::never, AgentUsage::key);

        QProcess program;
        start(program, QStringLiteral(LORVENDALE_MAIN));
        QTRY_VERIFY_WITH_TIMEOUT(rememberedEntries(feed) > 0, 60000);
        QVERIFY(rememberedEntries(feed) < bigFeedEntries);
        terminate(program);
        const int remembered = rememberedEntries(feed);
        QCOMPARE(storedArticles(QStringLiteral("main-")), std::make_pair(remembered, remembered));
    }
};

LORVENDALE_TEST_MAIN(NewsProgramsTest)
#include "tst_newsprograms.moc"
