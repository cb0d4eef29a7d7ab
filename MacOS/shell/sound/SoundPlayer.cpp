#include "SoundPlayer.h"

#include "platform/appkit/Sound.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace {

QMutex sharedPlayerMutex;
QPointer<SoundPlayer> sharedPlayer;

void releaseSharedPlayer()
{
    const QMutexLocker locker(&sharedPlayerMutex);
    delete sharedPlayer.data();
}

} // namespace

SoundPlayer& SoundPlayer::defaultPlayer()
{
    const QMutexLocker locker(&sharedPlayerMutex);
    if (!sharedPlayer) {
        sharedPlayer = new SoundPlayer();
        if (const QCoreApplication* application = QCoreApplication::instance()) {
            sharedPlayer->moveToThread(application->thread());
            // Sounds must go before the application's audio does.
            qAddPostRoutine(releaseSharedPlayer);
        }
    }
    return *sharedPlayer;
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer()
{
    dispose();
}

bool SoundPlayer::playSoundNamed(const QString& name)
{
    if (QThread::currentThread() != thread()) {
        if (appkit::SoundLibrary::locateSoundNamed(name).isEmpty())
            return false;
        QMetaObject::invokeMethod(this, [this, name]() { playSoundNamed(name); }, Qt::QueuedConnection);
        return true;
    }

    std::unique_ptr<appkit::Sound> made = appkit::SoundLibrary::soundNamed(name);
    if (!made)
        return false;
    appkit::Sound* sound = made.release();
    sound->setParent(this);
    m_sounds.insert(sound);
    connect(sound, &appkit::Sound::finishedPlaying, this, [this, sound]() { stopAndForget(sound); });
    if (sound->play())
        return true;
    stopAndForget(sound);
    return false;
}

void SoundPlayer::stopAndForget(appkit::Sound* sound)
{
    if (!m_sounds.remove(sound))
        return;
    disconnect(sound, nullptr, this, nullptr);
    sound->stop();
    sound->deleteLater();
}

void SoundPlayer::dispose()
{
    const QSet<appkit::Sound*> playing = m_sounds;
    for (appkit::Sound* sound : playing)
        stopAndForget(sound);
}
