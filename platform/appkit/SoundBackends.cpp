#include "SoundBackends.h"

#include "platform/foundation/PlatformLog.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

namespace appkit {
namespace {

QStringList wavOnly()
{
    return {QStringLiteral("wav")};
}

class SoundEffectSound final : public Sound {
public:
    SoundEffectSound(const QString& name, const QUrl& source) : Sound(name)
    {
        m_effect.setSource(source);
        connect(&m_effect, &QSoundEffect::playingChanged, this, [this]() {
            if (!m_effect.isPlaying())
                end(m_effect.status() != QSoundEffect::Error);
        });
        connect(&m_effect, &QSoundEffect::statusChanged, this, [this]() {
            if (m_effect.status() == QSoundEffect::Error)
                end(false);
        });
    }

    bool play() override
    {
        if (m_effect.status() == QSoundEffect::Error)
            return false;
        m_active = true;
        m_effect.play();
        return true;
    }

    void stop() override
    {
        m_effect.stop();
        end(false);
    }

    bool isPlaying() const override { return m_active; }

private:
    void end(bool finished)
    {
        if (!m_active)
            return;
        m_active = false;
        Q_EMIT finishedPlaying(finished);
    }

    QSoundEffect m_effect;
    bool m_active = false;
};

class SilentSound final : public Sound {
public:
    using Sound::Sound;
    bool play() override { return false; }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

} // namespace

QStringList AudioOutputSoundBackend::playableExtensions() const
{
    return wavOnly();
}

std::unique_ptr<Sound> AudioOutputSoundBackend::makeSound(const QString& name, const QUrl& source)
{
    return std::make_unique<SoundEffectSound>(name, source);
}

QStringList SilentSoundBackend::playableExtensions() const
{
    return wavOnly();
}

std::unique_ptr<Sound> SilentSoundBackend::makeSound(const QString& name, const QUrl&)
{
    return std::make_unique<SilentSound>(name);
}

std::shared_ptr<SoundBackend> makeMachineSoundBackend()
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCInfo(foundation::lcPlatform) << "no audio output: sounds stay silent";
        return std::make_shared<SilentSoundBackend>();
    }
    return std::make_shared<AudioOutputSoundBackend>();
}

} // namespace appkit
