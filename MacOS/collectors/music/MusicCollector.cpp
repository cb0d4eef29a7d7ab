#include "MusicCollector.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "MacOS/collectors/framework/MeasuringClock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/MusicPlayerWatcher.h"
#include "platform/sources/SourceSettings.h"

#include <QFileInfo>

MusicCollector::MusicCollector(QObject* parent)
    : DaemonDataCollector(parent)
    , m_clock(&MeasuringClock::system())
{
}

MusicCollector::~MusicCollector() = default;

void MusicCollector::setClock(const MeasuringClock* clock)
{
    m_clock = clock ? clock : &MeasuringClock::system();
}

bool MusicCollector::isMusicPathExtension(const QString& extension)
{
    // The kinds players commonly play here count beside those of the original player.
    static const QStringList kinds{QStringLiteral("m4a"), QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("m4p"),
                                   QStringLiteral("aac"), QStringLiteral("aiff"), QStringLiteral("ogg"), QStringLiteral("oga"),
                                   QStringLiteral("opus"), QStringLiteral("flac"), QStringLiteral("wav")};
    return kinds.contains(extension.toLower());
}

bool MusicCollector::objectIsEqualTo(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() && second.isEmpty();
    return first == second;
}

void MusicCollector::start()
{
    DaemonDataCollector::start();
    sources::SourceSettings::defaults().synchronize();
    const QString player = sources::SourceSettings::defaults().string(musicPlayerKey);
    m_watcher = std::make_unique<sources::MusicPlayerWatcher>(QDBusConnection::sessionBus(), player);
    connect(m_watcher.get(), &sources::MusicPlayerWatcher::playerChanged, this, &MusicCollector::playerChanged);
    m_watcher->start();
}

void MusicCollector::stop()
{
    if (isStarted())
        update(false, {}, {}, {}, {});
    m_watcher.reset();
    DaemonDataCollector::stop();
}

void MusicCollector::playerChanged(const sources::PlayerInfo& info)
{
    // A stream, or a file of another kind, counts as nothing playing.
    if (info.location.isEmpty() || !isMusicPathExtension(QFileInfo(info.location).suffix()) || !info.persistentID) {
        update(false, {}, {}, {}, {});
        return;
    }
    update(info.playing, info.name, info.artist, info.album, QString::number(*info.persistentID));
}

void MusicCollector::update(bool playing, const QString& song, const QString& interpret, const QString& album, const QString& songId)
{
    const QString newSong = playing ? song : QString();
    const QString newInterpret = playing ? interpret : QString();
    const QString newAlbum = playing ? album : QString();
    const QString newSongId = playing ? songId : QString();
    if (objectIsEqualTo(newSongId, m_currentSongId))
        return;

    const QDateTime now = m_clock->currentDiaryDate();
    QList<Played> played = std::exchange(m_unstored, {});
    if (!m_currentTrack.isEmpty() && !m_currentSongId.isEmpty())
        played.append({m_currentTrack, m_currentArtist, m_currentAlbum, m_currentSongId, double(m_currentStartDate.msecsTo(now)) / 1000.0});
    if (!played.isEmpty()) {
        const bool stored = updateDatabase([this, &played](Diary& diary) { return storePlayed(played, diary); },
            [this](const std::exception& raised) { error(QStringLiteral("error updating database: %@"), describeCaughtException(raised)); });
        // Seconds that could not be stored are added with the next song.
        if (!stored)
            m_unstored = played;
    }

    m_currentTrack = newSong;
    m_currentArtist = newInterpret;
    m_currentAlbum = newAlbum;
    m_currentSongId = newSongId;
    m_currentStartDate = now;
}

bool MusicCollector::storePlayed(const QList<Played>& played, Diary& diary)
{
    Day* today = diary.currentDay();
    if (!today)
        throwError(QStringLiteral("unable to get today's day"));
    MusicElement* element = today->musicElement();
    for (const Played& each : played) {
        MusicElementItem* item = element->itemForSong(each.songId, each.song, each.interpret, each.album);
        item->addPlayedSeconds(each.seconds);
    }
    return true;
}
