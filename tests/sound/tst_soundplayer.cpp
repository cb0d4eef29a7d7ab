#include "support/TestEnvironment.h"

#include "MacOS/shell/sound/SoundPlayer.h"
#include "platform/appkit/Sound.h"
#include "platform/appkit/SoundBackends.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <thread>

namespace {

// A sound that starts or refuses as told and ends when the test says so.
class FakeSound final : public appkit::Sound {
public:
    FakeSound(const QString& name, const QUrl& source, bool starts) : appkit::Sound(name), source(source), m_starts(starts) {}

    bool play() override
    {
        playedOn = QThread::currentThread();
        m_playing = m_starts;
        return m_starts;
    }
    void stop() override
    {
        ++stops;
        end(false);
    }
    bool isPlaying() const override { return m_playing; }

    void end(bool finished)
    {
        if (!m_playing)
            return;
        m_playing = false;
        Q_EMIT finishedPlaying(finished);
    }

    const QUrl source;
    QThread* playedOn = nullptr;
    int stops = 0;

private:
    bool m_starts;
    bool m_playing = false;
};

class FakeBackend final : public appkit::SoundBackend {
public:
    QStringList playableExtensions() const override { return {QStringLiteral("wav")}; }
    std::unique_ptr<appkit::Sound> makeSound(const QString& name, const QUrl& source) override
    {
        auto sound = std::make_unique<FakeSound>(name, source, soundsStart);
        made.append(sound.get());
        return sound;
    }

    bool soundsStart = true;
    QList<QPointer<FakeSound>> made;
};

} // namespace

class SoundPlayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The sounds are resources of the diary library, which nothing else here would load.
        Q_INIT_RESOURCE(lorvendale_sounds);
    }

    void init()
    {
        m_backend = std::make_shared<FakeBackend>();
        appkit::SoundLibrary::setBackend(m_backend);
    }

    void cleanup() { appkit::SoundLibrary::setBackend(nullptr); }

    void choosesTheProgramsSoundsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::newRow("camera") << QStringLiteral("CameraImageSound") << QStringLiteral("qrc:/sounds/CameraImageSound.wav");
        QTest::newRow("screen capture, named with another extension") << QStringLiteral("ScreenCaptureSound.aiff")
                                                                       << QStringLiteral("qrc:/sounds/ScreenCaptureSound.wav");
        QTest::newRow("trash") << QStringLiteral("DragToTrash") << QStringLiteral("qrc:/sounds/DragToTrash.wav");
        QTest::newRow("with its own extension") << QStringLiteral("DragToTrash.wav") << QStringLiteral("qrc:/sounds/DragToTrash.wav");
    }

    void choosesTheProgramsSoundsByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        SoundPlayer player;
        QVERIFY(player.playSoundNamed(name));
        QCOMPARE(m_backend->made.size(), 1);
        QCOMPARE(m_backend->made.first()->source.toString(), source);
        QCOMPARE(player.playingSoundCount(), 1);

        // Fired and forgotten: the sound stays until it reports its end.
        m_backend->made.first()->end(true);
        QCOMPARE(player.playingSoundCount(), 0);
        QTRY_VERIFY(m_backend->made.first().isNull());
    }

    void soundResourcesAreShortWaveFiles_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* file : {"CameraImageSound.wav", "ScreenCaptureSound.wav", "DragToTrash.wav"})
            QTest::newRow(file) << QStringLiteral(":/sounds/") + QLatin1String(file);
    }

    void soundResourcesAreShortWaveFiles()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 44);
        QCOMPARE(bytes.mid(0, 4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        const quint32 byteRate = qFromLittleEndian<quint32>(bytes.constData() + 28);
        QVERIFY(byteRate > 0);
        const double seconds = double(bytes.size() - 44) / byteRate;
        QVERIFY2(seconds > 0.05 && seconds < 1.0, qPrintable(QString::number(seconds)));
    }

    void unknownNamesAnswerNo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("NoSuchSound");
        QTest::newRow("empty") << QString();
        QTest::newRow("into another folder") << QStringLiteral("../sounds/CameraImageSound");
        QTest::newRow("absolute path") << QStringLiteral("/usr/share/sounds/CameraImageSound.wav");
        QTest::newRow("unplayable extension only") << QStringLiteral("NoSuchSound.aiff");
    }

    void unknownNamesAnswerNo()
    {
        QFETCH(QString, name);
        SoundPlayer player;
        QVERIFY(player.playSoundNamed(QStringLiteral("DragToTrash")));
        QVERIFY(!player.playSoundNamed(name));
        QCOMPARE(player.playingSoundCount(), 1);
        QCOMPARE(m_backend->made.size(), 1);
    }

    void soundThatFailsToStartIsNotKept()
    {
        m_backend->soundsStart = false;
        SoundPlayer player;
        QVERIFY(!player.playSoundNamed(QStringLiteral("CameraImageSound")));
        QCOMPARE(player.playingSoundCount(), 0);
        QTRY_VERIFY(m_backend->made.first().isNull());
    }

    void disposingStopsEverySound()
    {
        SoundPlayer player;
        QVERIFY(player.playSoundNamed(QStringLiteral("CameraImageSound")));
        QVERIFY(player.playSoundNamed(QStringLiteral("CameraImageSound")));
        QVERIFY(player.playSoundNamed(QStringLiteral("DragToTrash")));
        QCOMPARE(player.playingSoundCount(), 3);
        const QList<QPointer<FakeSound>> made = m_backend->made;
        player.dispose();
        QCOMPARE(player.playingSoundCount(), 0);
        for (const QPointer<FakeSound>& sound : made) {
            QVERIFY(sound);
            QCOMPARE(sound->stops, 1);
            QVERIFY(!sound->isPlaying());
        }
        QTRY_VERIFY(std::all_of(made.cbegin(), made.cend(), [](const auto& sound) { return sound.isNull(); }));
    }

    void userSoundFolderIsSearched()
    {
        const QString folder = testsupport::homePath() + QStringLiteral("/.local/share/sounds");
        QVERIFY(QDir().mkpath(folder));
        QFile::copy(QStringLiteral(":/sounds/DragToTrash.wav"), folder + QStringLiteral("/Chime.wav"));
        QCOMPARE(appkit::SoundLibrary::locateSoundNamed(QStringLiteral("Chime")), QUrl::fromLocalFile(folder + QStringLiteral("/Chime.wav")));
        // The program's own sound wins over one of the same name in the user's folder.
        QFile::copy(QStringLiteral(":/sounds/DragToTrash.wav"), folder + QStringLiteral("/CameraImageSound.wav"));
        QCOMPARE(appkit::SoundLibrary::locateSoundNamed(QStringLiteral("CameraImageSound")).toString(), QStringLiteral("qrc:/sounds/CameraImageSound.wav"));
    }

    void soundsAskedForFromAnotherThreadStartOnThePlayersThread()
    {
        SoundPlayer player;
        bool knownAnswer = false;
        bool unknownAnswer = true;
        std::thread caller([&]() {
            knownAnswer = player.playSoundNamed(QStringLiteral("ScreenCaptureSound.aiff"));
            unknownAnswer = player.playSoundNamed(QStringLiteral("Nothing"));
        });
        caller.join();
        QVERIFY(knownAnswer);
        QVERIFY(!unknownAnswer);
        QTRY_COMPARE(player.playingSoundCount(), 1);
        QCOMPARE(m_backend->made.first()->playedOn, QThread::currentThread());
    }

    void silentBackendPlaysNothing()
    {
        appkit::SoundLibrary::setBackend(std::make_shared<appkit::SilentSoundBackend>());
        SoundPlayer player;
        QVERIFY(!appkit::SoundLibrary::locateSoundNamed(QStringLiteral("CameraImageSound")).isEmpty());
        QVERIFY(!player.playSoundNamed(QStringLiteral("CameraImageSound")));
        QCOMPARE(player.playingSoundCount(), 0);
    }

    void machineBackendStaysSilentWithoutAnOutput()
    {
        appkit::SoundLibrary::setBackend(nullptr);
        SoundPlayer& player = SoundPlayer::defaultPlayer();
        QCOMPARE(&SoundPlayer::defaultPlayer(), &player);
        const bool started = player.playSoundNamed(QStringLiteral("CameraImageSound"));
        if (QMediaDevices::audioOutputs().isEmpty()) {
            QVERIFY(!started);
            QCOMPARE(player.playingSoundCount(), 0);
        } else {
            QVERIFY(started);
            QTRY_COMPARE_WITH_TIMEOUT(player.playingSoundCount(), 0, 5000);
        }
    }

private:
    std::shared_ptr<FakeBackend> m_backend;
};

LORVENDALE_TEST_MAIN(SoundPlayerTest)
#include "tst_soundplayer.moc"
