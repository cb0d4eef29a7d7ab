#pragma once

#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace appkit {
class Sound;
}

// Plays the program's short named sounds and keeps each one alive until it has finished, so
// that callers can fire a sound and forget it.
class SoundPlayer : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    // The shared player, made on first use; it lives on the application's thread.
    static SoundPlayer& defaultPlayer();

    SoundPlayer();
    ~SoundPlayer() override;

    // Starts the named sound. False when there is no such sound or it does not start. Called
    // from another thread, the sound starts on the player's thread and the answer says only
    // whether the sound exists.
    bool playSoundNamed(const QString& name);

    // Stops every sound still playing.
    void dispose() override;

    qsizetype playingSoundCount() const { return m_sounds.size(); }

private:
    // Also what a sound's end leads to, whether it played out or was stopped.
    void stopAndForget(appkit::Sound* sound);

    QSet<appkit::Sound*> m_sounds; // children of the player
};
