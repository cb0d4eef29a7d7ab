#pragma once

#include "Sound.h"

namespace appkit {

// Plays through the machine's default audio output.
class AudioOutputSoundBackend final : public SoundBackend {
public:
    QStringList playableExtensions() const override;
    std::unique_ptr<Sound> makeSound(const QString& name, const QUrl& source) override;
};

// For machines without an audio output: sounds are found as usual but never start.
class SilentSoundBackend final : public SoundBackend {
public:
    QStringList playableExtensions() const override;
    std::unique_ptr<Sound> makeSound(const QString& name, const QUrl& source) override;
};

// The audio-output backend when the machine has an output, otherwise the silent one.
std::shared_ptr<SoundBackend> makeMachineSoundBackend();

} // namespace appkit
