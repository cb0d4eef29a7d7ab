#include "support/LogWatch.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include "FakeMusicPlayer.h"
#include "collectors/CollectorTestSupport.h"
#include "model/DiaryFixture.h"
#include "usage/UsageFakes.h"

#include "Core/model/Day.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/music/MusicCollector.h"
#include "platform/sources/MusicPlayerWatcher.h"

#include <QDBusArgument>
#include <QtTest>

using diarytest::utc;

// The music collector following players on a session bus of the suite's own, on a clock the
// test moves.
class MusicCollectorTest : public QObject {
    Q_OBJECT
private:
    testsupport::PrivateBus m_bus;
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<DaemonDataCollectorManager> m_manager;
    std::unique_ptr<FakeMusicPlayer> m_player;
    std::unique_ptr<FakeClock> m_clock;
    int m_playerNumber = 0;

    MusicCollector* collector() const { return qobject_cast<MusicCollector*>(m_manager->collectors().value(0)); }

    static QString file(const QString& name) { return QUrl::fromLocalFile(QStringLiteral("/music/") + name).toString(); }

    static QString songIdOf(const QString& address)
    {
        const QVariantMap metadata{{QStringLiteral("xesam:url"), address}};
        return QString::number(sources::MusicPlayerWatcher::playerInfoFromProperties({{QStringLiteral("Metadata"), metadata}}).persistentID.value_or(0));
    }

    void restartManager()
    {
        collectortest::endManager(m_manager);
        m_manager = collectortest::managerFor(m_fixture->diary());
        collector()->setClock(m_clock.get());
        m_manager->start();
    }

    // The player plays the track; the collector follows once it has heard it.
    void play(const QString& track, const QString& address)
    {
        const QString before = collector()->currentSongId();
        m_player->play(track, address);
        QTRY_VERIFY(collector()->currentSongId() != before);
    }

    void changeState(const QString& status)
    {
        m_player->setStatus(status);
        QTRY_VERIFY(collector()->currentSongId().isEmpty());
    }

    std::optional<qint64> secondsOf(const QString& song)
    {
        const auto* item = ContextAdditions::fetchObjectOf<MusicElementItem>(m_fixture->context(), store::Predicate::withFormat(QStringLiteral("song=%@"), song));
        return item ? item->duration() : std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        QVERIFY(m_bus.becomeSessionBus());
        collectortest::useCollectors<MusicCollector>({QStringLiteral("Music")});
    }

    void init()
    {
        m_player = std::make_unique<FakeMusicPlayer>(QStringLiteral("fake%1").arg(++m_playerNumber));
        QVERIFY(m_player->appear());
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        QVERIFY(m_fixture->save());
        m_manager = collectortest::managerFor(m_fixture->diary());
        m_clock = std::make_unique<FakeClock>(utc(2023, 6, 5, 10));
        collector()->setClock(m_clock.get());
        m_manager->start();
    }

    void cleanup()
    {
        collectortest::endManager(m_manager);
        m_player.reset();
        m_fixture.reset();
    }

    void songsAddUpAndStopAtPause()
    {
        play(QStringLiteral("Song A"), file(QStringLiteral("a.mp3")));
        m_clock->advance(200.7);
        play(QStringLiteral("Song B"), file(QStringLiteral("b.ogg")));
        QCOMPARE(secondsOf(QStringLiteral("Song A")), 200);
        QCOMPARE(secondsOf(QStringLiteral("Song B")), std::nullopt);

        m_clock->advance(30);
        changeState(QStringLiteral("Paused"));
        QCOMPARE(secondsOf(QStringLiteral("Song B")), 30);
        // Paused time does not count.
        m_clock->advance(500);
        m_player->setStatus(QStringLiteral("Playing"));
        QTRY_VERIFY(!collector()->currentSongId().isEmpty());
        m_clock->advance(10);

        play(QStringLiteral("Song A"), file(QStringLiteral("a.mp3")));
        QCOMPARE(secondsOf(QStringLiteral("Song B")), 40);
        m_clock->advance(100);
        // Quitting stores the song playing now.
        m_manager->stop();
        QCOMPARE(secondsOf(QStringLiteral("Song A")), 300);
        QCOMPARE(ContextAdditions::fetchObjectsOf<MusicElementItem>(m_fixture->context(), {}).size(), 2);
    }

    void whatIsNoLocalMusicFileCountsAsNothingPlaying_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("counts");
        QTest::newRow("a stream") << QStringLiteral("https://radio.example.org/live") << false;
        QTest::newRow("a video") << file(QStringLiteral("film.mkv")) << false;
        QTest::newRow("WAV") << file(QStringLiteral("take.wav")) << true;
        QTest::newRow("FLAC") << file(QStringLiteral("album.FLAC")) << true;
        QTest::newRow("Opus") << file(QStringLiteral("voice.opus")) << true;
    }

    void whatIsNoLocalMusicFileCountsAsNothingPlaying()
    {
        QFETCH(QString, address);
        QFETCH(bool, counts);
        play(QStringLiteral("Before"), file(QStringLiteral("before.m4a")));
        m_clock->advance(12);
        m_player->play(QStringLiteral("Other"), address);
        QTRY_COMPARE(secondsOf(QStringLiteral("Before")), 12);
        QTRY_COMPARE(collector()->currentSongId().isEmpty(), !counts);
    }

    void aSongWithoutArtistOrAlbumIsStoredWithEmptyTexts()
    {
        const QString before = collector()->currentSongId();
        m_player->play(QStringLiteral("Bare"), file(QStringLiteral("bare.mp3")), QString(), QString());
        QTRY_VERIFY(collector()->currentSongId() != before);
        m_clock->advance(5);
        changeState(QStringLiteral("Stopped"));
        const auto* item = ContextAdditions::fetchObjectOf<MusicElementItem>(m_fixture->context(), store::Predicate::withFormat(QStringLiteral("song=%@"), QStringLiteral("Bare")));
        QVERIFY(item);
        QCOMPARE(item->interpret(), QString());
        QCOMPARE(item->album(), QString());
    }

    void aPlayerThatPlaysAtTheStartIsFollowedFromThere()
    {
        m_player->play(QStringLiteral("Early"), file(QStringLiteral("early.mp3")));
        restartManager();
        QTRY_VERIFY(!collector()->currentSongId().isEmpty());
        m_clock->advance(7);
        // A player that quits plays nothing any more.
        m_player.reset();
        QTRY_COMPARE(secondsOf(QStringLiteral("Early")), 7);
    }

    // The player changes while the collector is still asking it: the collector ends where the
    // player ends, whatever the bus delivers first.
    void changesWhileTheCollectorAsksEndWhereThePlayerEnds()
    {
        restartManager();
        m_player->play(QStringLiteral("One"), file(QStringLiteral("one.mp3")));
        m_player->setStatus(QStringLiteral("Paused"));
        m_player->play(QStringLiteral("Two"), file(QStringLiteral("two.mp3")));
        m_player->play(QStringLiteral("Three"), file(QStringLiteral("three.mp3")));
        QTRY_COMPARE(collector()->currentSongId(), songIdOf(file(QStringLiteral("three.mp3"))));

        // So does a player that appears after the start and changes at once.
        FakeMusicPlayer late(QStringLiteral("late%1").arg(m_playerNumber));
        QVERIFY(late.appear());
        late.play(QStringLiteral("Four"), file(QStringLiteral("four.mp3")));
        late.play(QStringLiteral("Five"), file(QStringLiteral("five.mp3")));
        QTRY_COMPARE(collector()->currentSongId(), songIdOf(file(QStringLiteral("five.mp3"))));
    }

    // A program that offers a player with values of the wrong D-Bus types is ignored with one log
    // line, in its answer and in its announcements; the other players are followed meanwhile.
    void aPlayerThatAnswersWithWrongTypesIsIgnoredWithOneLogLine_data()
    {
        QTest::addColumn<QVariant>("metadata");
        QTest::addColumn<QVariant>("status");
        QDBusArgument structure;
        structure.beginStructure();
        structure << 7 << QStringLiteral("seven");
        structure.endStructure();
        const QVariantMap proper{{QStringLiteral("xesam:title"), QStringLiteral("Proper")}, {QStringLiteral("xesam:url"), file(QStringLiteral("proper.mp3"))}};
        QTest::newRow("metadata of numbers") << QVariant::fromValue(QList<int>{1, 2, 3}) << QVariant(QStringLiteral("Playing"));
        QTest::newRow("metadata as a structure") << QVariant::fromValue(structure) << QVariant(QStringLiteral("Playing"));
        QTest::newRow("metadata as text") << QVariant(QStringLiteral("Song")) << QVariant(QStringLiteral("Playing"));
        QTest::newRow("metadata of texts") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}) << QVariant(QStringLiteral("Playing"));
        QTest::newRow("a state that is a number") << QVariant(proper) << QVariant(1);
        QTest::newRow("a state that is a structure") << QVariant(proper) << QVariant::fromValue(structure);
    }

    void aPlayerThatAnswersWithWrongTypesIsIgnoredWithOneLogLine()
    {
        QFETCH(QVariant, metadata);
        QFETCH(QVariant, status);
        testsupport::LogWatch ignored(QStringLiteral("is ignored:"));
        const QVariantMap wrong{{QStringLiteral("Metadata"), metadata}, {QStringLiteral("PlaybackStatus"), status}};
        WronglyTypedMusicPlayer hostile(QStringLiteral("hostile%1").arg(m_playerNumber), wrong);
        QVERIFY(hostile.appear());
        QTRY_COMPARE(ignored.count(), 1);
        hostile.announce(wrong);
        hostile.announce({{QStringLiteral("Metadata"), metadata}});

        // The proper player is followed meanwhile.
        play(QStringLiteral("Song A"), file(QStringLiteral("a.mp3")));
        m_clock->advance(3);
        changeState(QStringLiteral("Paused"));
        QCOMPARE(secondsOf(QStringLiteral("Song A")), 3);

        // Once it announces proper values it counts; its announcements before were read and
        // said nothing more.
        hostile.announce({{QStringLiteral("Metadata"), QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Later")},
                                                                   {QStringLiteral("xesam:url"), file(QStringLiteral("later.mp3"))}}},
                          {QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")}});
        QTRY_COMPARE(collector()->currentSongId(), songIdOf(file(QStringLiteral("later.mp3"))));
        QCOMPARE(ignored.count(), 1);
    }

    // Of several players, the one that began to play last counts; when it pauses or quits, the
    // song of another that still plays counts again from there.
    void theLastPlayerToStartCountsAndTheOthersGoOnAfterIt()
    {
        play(QStringLiteral("Song A"), file(QStringLiteral("a.mp3")));
        const QString songA = collector()->currentSongId();
        m_clock->advance(10);
        auto other = std::make_unique<FakeMusicPlayer>(QStringLiteral("other%1").arg(m_playerNumber));
        QVERIFY(other->appear());
        other->play(QStringLiteral("Song B"), file(QStringLiteral("b.mp3")));
        QTRY_COMPARE(collector()->currentSongId(), songIdOf(file(QStringLiteral("b.mp3"))));
        QCOMPARE(secondsOf(QStringLiteral("Song A")), 10);

        m_clock->advance(20);
        other->setStatus(QStringLiteral("Paused"));
        QTRY_COMPARE(collector()->currentSongId(), songA);
        QCOMPARE(secondsOf(QStringLiteral("Song B")), 20);

        m_clock->advance(30);
        other->setStatus(QStringLiteral("Playing"));
        QTRY_COMPARE(collector()->currentSongId(), songIdOf(file(QStringLiteral("b.mp3"))));
        QCOMPARE(secondsOf(QStringLiteral("Song A")), 40);

        m_clock->advance(5);
        other.reset();
        QTRY_COMPARE(collector()->currentSongId(), songA);
        QCOMPARE(secondsOf(QStringLiteral("Song B")), 25);
        m_clock->advance(7);
        m_manager->stop();
        QCOMPARE(secondsOf(QStringLiteral("Song A")), 47);
    }
};

LORVENDALE_TEST_MAIN(MusicCollectorTest)
#include "tst_musiccollector.moc"
