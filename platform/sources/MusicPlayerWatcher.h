#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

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

// Follows the music players of the session (MPRIS players on the session bus): each change of
// what one of them plays or of its state arrives as playerChanged with what that player plays
// now. Only the player named in the settings is followed when one is named there.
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

    // What a player's properties say.
    static PlayerInfo playerInfoFromProperties(const QVariantMap& properties);

Q_SIGNALS:
    void playerChanged(const sources::PlayerInfo& info);

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated, const QDBusMessage& message);
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    bool follows(const QString& busName) const;
    void askPlayers();
    void askPlayer(const QString& busName);
    void merge(const QString& owner, const QVariantMap& properties);

    QDBusConnection m_connection;
    QString m_playerName;
    bool m_started = false;
    // Per player (by its unique bus name): its well-known name and its properties so far.
    QHash<QString, QString> m_playerOfOwner;
    QHash<QString, QVariantMap> m_properties;
};

} // namespace sources

Q_DECLARE_METATYPE(sources::PlayerInfo)
