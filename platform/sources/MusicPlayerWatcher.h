#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QDBusMessage;

namespace sources {

// What a music player plays: the song, whether it plays, and the file it comes from.
struct PlayerInfo {
    bool playing = false;
    QString artist;
    QString name;
    QString album;
    // The song's identity: a stable 64-bit number made of its file's address (or of the
    // player's track identifier when it tells no address).
    std::optional<quint64> persistentID;
    // The local file being played; empty for a stream or when the player does not tell.
    QString location;

    bool operator==(const PlayerInfo&) const = default;
};

// Follows the music players of the session (MPRIS players on the session bus) and tells, as
// playerChanged, what the music of the session is now: of the players that play, the one last
// heard to begin playing or to begin a new song counts; when none plays, nothing plays (a
// default PlayerInfo). Only the player named in the settings is followed when one is named there.
//
// The bus delivers a player's own answers and announcements in the order it sent them, and the
// bus's answers about names in the order of its name changes; the watcher reads each in that
// order, so it ends up right whatever the player announces while it is being asked.
class MusicPlayerWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString playerNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");
    static inline const QString playerPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

    // An empty player name follows every player.
    explicit MusicPlayerWatcher(const QDBusConnection& connection, const QString& playerName = {}, QObject* parent = nullptr);
    ~MusicPlayerWatcher() override;

    // Starts following, and asks every player that runs now what it plays; the answers arrive
    // as playerChanged.
    void start();
    void stop();

    // What a player's properties say; what has the wrong type reads as not given.
    static PlayerInfo playerInfoFromProperties(const QVariantMap& properties);
    // Why the properties cannot be a player's (its state or its metadata is of another D-Bus
    // type than a player sends); empty when they can.
    static QString wrongTypeIn(const QVariantMap& properties);

Q_SIGNALS:
    void playerChanged(const sources::PlayerInfo& info);

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated, const QDBusMessage& message);
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    // A player, known by its unique name on the bus.
    struct Player {
        // Its well-known names that are followed; it is forgotten when the last one goes.
        QSet<QString> names;
        QVariantMap properties;
        // Announcements before its first whole answer are kept but not yet told.
        bool answered = false;
        // Whether the log has said that it answers with the wrong types.
        bool toldWrongType = false;
        PlayerInfo info;
        // When it began to play or began a new song (a turn of this watcher); 0 when it does not play.
        quint64 playingSince = 0;
    };

    bool follows(const QString& busName) const;
    void askOwnerOf(const QString& busName);
    void playerAppeared(const QString& owner, const QString& busName);
    void playerLost(const QString& owner, const QString& busName);
    void askProperties(const QString& owner);
    void merge(const QString& owner, const QVariantMap& properties);
    void tellWhatPlays();

    QDBusConnection m_connection;
    QString m_playerName;
    // The calls of one start: stopping drops their answers with it.
    std::unique_ptr<QObject> m_run;
    QHash<QString, Player> m_players;
    quint64 m_turn = 0;
    PlayerInfo m_told;
};

} // namespace sources

Q_DECLARE_METATYPE(sources::PlayerInfo)
