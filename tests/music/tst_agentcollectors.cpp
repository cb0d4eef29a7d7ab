#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include "collectors/CollectorTestSupport.h"
#include "feeds/LocalHttpServer.h"
#include "model/DiaryFixture.h"
#include "usage/UsageFakes.h"

#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/NewsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/LorvendaleAgent/ProgramClasses.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "MacOS/collectors/music/MusicCollector.h"
#include "MacOS/collectors/news/DaemonNewsDataCollector.h"
#include "MacOS/shell/neighbours/RunningCollectors.h"
#include "platform/sources/FeedClient.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

namespace {

const QString mprisScript = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");

// A mono 16-bit WAV file of a tone.
bool writeTone(const QString& path, int seconds)
{
    constexpr int rate = 8000;
    QByteArray samples;
    for (int i = 0; i < rate * seconds; ++i) {
        const qint16 value = qint16(8000 * std::sin(double(i) * 2.0 * M_PI * 440.0 / rate));
        samples.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
    }
    const auto le32 = [](quint32 value) { QByteArray bytes(4, 0); qToLittleEndian(value, bytes.data()); return bytes; };
    const auto le16 = [](quint16 value) { QByteArray bytes(2, 0); qToLittleEndian(value, bytes.data()); return bytes; };
    QByteArray wav = "RIFF" + le32(quint32(36 + samples.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2)
        + le16(16) + "data" + le32(quint32(samples.size())) + samples;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

} // namespace

// The agent's collector manager, as the agent runs it, with a real music player on a session
// bus of the suite's own and a feed server on this machine: the music and news elements fill.
class AgentCollectorsTest : public QObject {
    Q_OBJECT
private:
    testsupport::PrivateBus m_bus;
    QTemporaryDir m_files;
    LocalHttpServer m_server;
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<QProcess> m_player;

    template <class Collector>
    static Collector* collectorOf(QObject* manager)
    {
        return collectortest::collectorOf<Collector>(qobject_cast<DaemonDataCollectorManager*>(manager));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
        if (mpv.isEmpty() || !QFileInfo::exists(mprisScript))
            QSKIP("mpv with its MPRIS plugin is not installed");
        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        // The player starts on it too.
        QVERIFY(m_bus.becomeSessionBus());
        registerProgramClasses();
        collectortest::useElementKinds({QStringLiteral("Music"), QStringLiteral("News")});
        m_server.put(QStringLiteral("/news.atom"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Local</title> <entry><id>urn:local:1</id><title>Local news</title><link href=\"https://example.org/local\"/><updated>2023-06-10T12:00:00Z</updated></entry></feed>");
        const QString feed = m_server.url(QStringLiteral("/news.atom")).toString();
        ElementInfo::elementInfoForElementId(QStringLiteral("News"))->configuration()->setValue(
            QVariantList{QVariantMap{{NewsElementConfigurationNode::urlKey, feed}, {NewsElementConfigurationNode::actualUrlKey, feed}}},
            NewsElementConfigurationNode::urlsKey);

        const QString tone = m_files.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeTone(tone, 2));
        m_player = std::make_unique<QProcess>();
        m_player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_player->start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--script=") + mprisScript, QStringLiteral("--ao=null"),
                              QStringLiteral("--vo=null"), QStringLiteral("--loop-file=inf"), QStringLiteral("--really-quiet"), tone});
        QVERIFY(m_player->waitForStarted());
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
    }

    void cleanupTestCase()
    {
        if (m_player)
            testsupport::endProcess(*m_player);
        m_fixture.reset();
    }

    void theAgentsCollectorsFillTheMusicAndNewsElements()
    {
        RunningCollectors running;
        running.start(m_fixture->diary(), ClassLogger(QStringLiteral("test")));
        QVERIFY(running.isRunning());
        MusicCollector* music = collectorOf<MusicCollector>(running.manager());
        DaemonNewsDataCollector* news = collectorOf<DaemonNewsDataCollector>(running.manager());
        QVERIFY(music && news);
        // The played time is measured on the test's clock: the collector has heard nothing yet,
        // as the bus answers on later turns of the event loop.
        FakeClock clock(DateAdditions::currentDiaryDate());
        music->setClock(&clock);

        // The player may still be starting: the collector hears it whenever it comes.
        QTRY_VERIFY_WITH_TIMEOUT(!music->currentSongId().isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!ContextAdditions::fetchObjectsOf<NewsElementItem>(m_fixture->context(), {}).isEmpty(), 30000);
        clock.advance(3.5);
        running.stop();

        const QList<MusicElementItem*> songs = ContextAdditions::fetchObjectsOf<MusicElementItem>(m_fixture->context(), {});
        QCOMPARE(songs.size(), 1);
        QCOMPARE(songs.first()->song(), QStringLiteral("tone.wav"));
        QCOMPARE(songs.first()->duration(), 3);
        const QList<NewsElementItem*> articles = ContextAdditions::fetchObjectsOf<NewsElementItem>(m_fixture->context(), {});
        QCOMPARE(articles.size(), 1);
        QCOMPARE(articles.first()->title(), QStringLiteral("Local news"));
    }
};

LORVENDALE_TEST_MAIN(AgentCollectorsTest)
#include "tst_agentcollectors.moc"
