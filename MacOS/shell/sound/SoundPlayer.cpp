#include "SoundPlayer.h"

#include "platform/appkit/Sound.h"
#include "platform/foundation/ApplicationObject.h"

#include <QThread>

SoundPlayer& SoundPlayer::defaultPlayer()
{
    return foundation::applicationObject<SoundPlayer>();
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
