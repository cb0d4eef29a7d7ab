#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QDateTime>
#include <QList>

#include <memory>

class MeasuringClock;

namespace sources {
class MusicPlayerWatcher;
struct PlayerInfo;
} // namespace sources

// The collector of the music kind: it follows the music players of the session, keeps the song
// playing now and, when the song changes or playback stops, adds the seconds it played to its
// item in today's music element. Only local files of the music kinds count. Main thread.
class MusicCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    // The settings key (among the sources' settings) that names the one player to follow.
    static inline const QString musicPlayerKey = QStringLiteral("MusicPlayer");

    Q_INVOKABLE explicit MusicCollector(QObject* parent = nullptr);
    ~MusicCollector() override;

    // Tests measure on a clock of their own; the system's by default. Not owned.
    void setClock(const MeasuringClock* clock);

    // Follows the players of the session bus and asks them what they play now.
    void start() override;
    // Stores the song playing now, up to now.
    void stop() override;

    // The playing song changed to this one (all empty and not playing: nothing plays).
    void update(bool playing, const QString& song, const QString& interpret, const QString& album, const QString& songId);
    // What a player reports.
    void playerChanged(const sources::PlayerInfo& info);

    static bool isMusicPathExtension(const QString& extension);
    // Both empty, or equal.
    static bool objectIsEqualTo(const QString& first, const QString& second);

    QString currentSongId() const { return m_currentSongId; }

private:
    struct Played {
        QString song;
        QString interpret;
        QString album;
        QString songId;
        double seconds = 0;
    };
    bool storePlayed(const QList<Played>& played, Diary& diary);

    const MeasuringClock* m_clock;
    std::unique_ptr<sources::MusicPlayerWatcher> m_watcher;
    QString m_currentArtist;
    QString m_currentTrack;
    QString m_currentAlbum;
    QString m_currentSongId;
    QDateTime m_currentStartDate;
    // Seconds that could not be stored yet.
    QList<Played> m_unstored;
};
