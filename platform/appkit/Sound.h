#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace appkit {

// One short sound that can be played once. It reports its end once, whether it played out,
// was stopped or failed after it had started.
class Sound : public QObject {
    Q_OBJECT
public:
    explicit Sound(QString name, QObject* parent = nullptr);
    ~Sound() override;

    const QString& name() const { return m_name; }

    // Starts playing; false when the sound cannot start.
    virtual bool play() = 0;
    // Stops a playing sound; it then reports its end as not finished.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    // finished is true when the sound played to its end.
    void finishedPlaying(bool finished);

private:
    QString m_name;
};

// Makes sounds from files; the system's backend plays them, a test's backend records them.
class SoundBackend {
public:
    virtual ~SoundBackend();
    // The file extensions this backend plays, lower case.
    virtual QStringList playableExtensions() const = 0;
    virtual std::unique_ptr<Sound> makeSound(const QString& name, const QUrl& source) = 0;
};

// Named sounds: the program's resources (":/sounds/"), with or without the file extension,
// then the user's and the system's sound folders.
class SoundLibrary {
public:
    SoundLibrary() = delete;

    // The file of the named sound, or an empty URL. Names are single file names; anything that
    // could reach another folder names no sound.
    static QUrl locateSoundNamed(const QString& name);

    // A new sound for the name, or none when there is no such sound.
    static std::unique_ptr<Sound> soundNamed(const QString& name);

    // The backend sounds are made by: the audio output of the machine, or a silent one that
    // plays nothing when the machine has no audio output.
    static std::shared_ptr<SoundBackend> backend();
    // Replaces the backend (for tests); none restores the machine's.
    static void setBackend(std::shared_ptr<SoundBackend> backend);
};

} // namespace appkit
