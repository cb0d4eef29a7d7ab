#include "MusicPlayerWatcher.h"

#include "platform/foundation/PlatformLog.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QUrl>
#include <QtEndian>

namespace sources {
namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

QVariant plain(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    return value;
}

// A value still in its wire form (a container the bus did not turn into a Qt type), and then
// its D-Bus signature; reading it as anything else would read past its end.
std::optional<QString> wireSignatureOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    return value.value<QDBusArgument>().currentSignature();
}

// The D-Bus signature the value came with, for the log.
QString signatureOf(const QVariant& value)
{
    if (const std::optional<QString> signature = wireSignatureOf(value))
        return *signature;
    const char* signature = QDBusMetaType::typeToSignature(value.metaType());
    return QString::fromLatin1(signature ? signature : value.typeName());
}

const QString dictionarySignature = QStringLiteral("a{sv}");
const QString textListSignature = QStringLiteral("as");

// A player's metadata arrives as a map of variants, which may still be in its wire form;
// nothing when the player sends something else in its place.
std::optional<QVariantMap> metadataOf(const QVariant& value)
{
    const QVariant metadata = plain(value);
    if (!metadata.isValid())
        return QVariantMap();
    if (const std::optional<QString> signature = wireSignatureOf(metadata)) {
        if (*signature != dictionarySignature)
            return std::nullopt;
        QVariantMap map;
        metadata.value<QDBusArgument>() >> map;
        return map;
    }
    if (metadata.metaType() == QMetaType::fromType<QVariantMap>())
        return metadata.toMap();
    return std::nullopt;
}

// Text, or the first of a list of texts; an entry of another type in the metadata reads as
// empty text.
QString textOf(const QVariant& value)
{
    const QVariant inner = plain(value);
    if (const std::optional<QString> signature = wireSignatureOf(inner)) {
        if (*signature != textListSignature)
            return {};
        QStringList list;
        inner.value<QDBusArgument>() >> list;
        return list.value(0);
    }
    if (inner.metaType() == QMetaType::fromType<QStringList>())
        return inner.toStringList().value(0);
    if (inner.canConvert<QDBusObjectPath>())
        return inner.value<QDBusObjectPath>().path();
    return inner.toString();
}

quint64 identityOf(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<quint64>(digest.constData());
}

} // namespace

MusicPlayerWatcher::MusicPlayerWatcher(const QDBusConnection& connection, const QString& playerName, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_playerName(playerName.trimmed())
{
    qRegisterMetaType<sources::PlayerInfo>();
}

MusicPlayerWatcher::~MusicPlayerWatcher()
{
    stop();
}

bool MusicPlayerWatcher::follows(const QString& busName) const
{
    if (!busName.startsWith(playerNamePrefix))
        return false;
    if (m_playerName.isEmpty())
        return true;
    // "mpv" follows "org.mpris.MediaPlayer2.mpv" and its numbered instances.
    const QString player = busName.mid(playerNamePrefix.size());
    return player == m_playerName || player.startsWith(m_playerName + QLatin1Char('.'));
}

void MusicPlayerWatcher::start()
{
    if (m_run || !m_connection.isConnected())
        return;
    m_run = std::make_unique<QObject>();
    // Listen first, then ask: a player that appears or changes after the question is heard.
    const bool listening = m_connection.connect(QString(), playerPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                                                SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)))
        && m_connection.connect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                                SLOT(nameOwnerChanged(QString, QString, QString)));
    if (!listening)
        qCWarning(foundation::lcPlatform) << "cannot follow the music players:" << m_connection.lastError().message();

    auto* names = new QDBusPendingCallWatcher(m_connection.interface()->asyncCall(QStringLiteral("ListNames")), m_run.get());
    connect(names, &QDBusPendingCallWatcher::finished, m_run.get(), [this, names] {
        names->deleteLater();
        const QDBusPendingReply<QStringList> reply = *names;
        if (reply.isError()) {
            qCInfo(foundation::lcPlatform) << "cannot list the music players:" << reply.error().message();
            return;
        }
        for (const QString& name : reply.value()) {
            if (follows(name))
                askOwnerOf(name);
        }
    });
}

void MusicPlayerWatcher::stop()
{
    if (!m_run)
        return;
    m_connection.disconnect(QString(), playerPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_connection.disconnect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                            SLOT(nameOwnerChanged(QString, QString, QString)));
    m_run.reset();
    m_players.clear();
    m_told = PlayerInfo();
}

void MusicPlayerWatcher::askOwnerOf(const QString& busName)
{
    // The bus answers in the order of its name changes, so this answer and the announcements of
    // owners coming and going never contradict each other.
    auto* owner = new QDBusPendingCallWatcher(m_connection.interface()->asyncCall(QStringLiteral("GetNameOwner"), busName), m_run.get());
    connect(owner, &QDBusPendingCallWatcher::finished, m_run.get(), [this, owner, busName] {
        owner->deleteLater();
        const QDBusPendingReply<QString> reply = *owner;
        // An error: the player went meanwhile, as its announcement told.
        if (!reply.isError())
            playerAppeared(reply.value(), busName);
    });
}

void MusicPlayerWatcher::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    if (!follows(name))
        return;
    if (!oldOwner.isEmpty())
        playerLost(oldOwner, name);
    if (!newOwner.isEmpty())
        playerAppeared(newOwner, name);
}

void MusicPlayerWatcher::playerAppeared(const QString& owner, const QString& busName)
{
    Player& player = m_players[owner];
    const bool asked = !player.names.isEmpty();
    player.names.insert(busName);
    if (asked)
        return;
    qCDebug(foundation::lcPlatform) << "music player" << busName << "appeared as" << owner;
    askProperties(owner);
}

void MusicPlayerWatcher::playerLost(const QString& owner, const QString& busName)
{
    const auto player = m_players.find(owner);
    if (player == m_players.end())
        return;
    player->names.remove(busName);
    if (!player->names.isEmpty())
        return;
    qCDebug(foundation::lcPlatform) << "music player" << busName << "went";
    // A player that quits plays nothing any more.
    m_players.erase(player);
    tellWhatPlays();
}

void MusicPlayerWatcher::askProperties(const QString& owner)
{
    QDBusMessage call = QDBusMessage::createMethodCall(owner, playerPath, propertiesInterface, QStringLiteral("GetAll"));
    call.setArguments({playerInterface});
    auto* properties = new QDBusPendingCallWatcher(m_connection.asyncCall(call), m_run.get());
    connect(properties, &QDBusPendingCallWatcher::finished, m_run.get(), [this, properties, owner] {
        properties->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *properties;
        const auto player = m_players.find(owner);
        if (player == m_players.end())
            return;
        if (reply.isError())
            qCInfo(foundation::lcPlatform) << "music player" << owner << "does not tell its state:" << reply.error().message();
        // The answer is newer than every announcement of the player that came before it.
        player->answered = true;
        merge(owner, reply.isError() ? QVariantMap() : reply.value());
    });
}

void MusicPlayerWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated, const QDBusMessage& message)
{
    if (interface != playerInterface)
        return;
    const QString owner = message.service();
    const auto player = m_players.find(owner);
    // Not a followed player, or one whose owner is still being looked up: the player answers
    // the question that follows after this announcement, so the answer holds what it says.
    if (player == m_players.end())
        return;
    for (const QString& name : invalidated)
        player->properties.remove(name);
    merge(owner, changed);
    if (!invalidated.isEmpty())
        askProperties(owner);
}

void MusicPlayerWatcher::merge(const QString& owner, const QVariantMap& properties)
{
    Player& player = m_players[owner];
    for (auto property = properties.cbegin(); property != properties.cend(); ++property)
        player.properties.insert(property.key(), property.value());
    if (!player.answered)
        return;
    const QString wrongType = wrongTypeIn(player.properties);
    if (!wrongType.isEmpty() && !player.toldWrongType) {
        qCWarning(foundation::lcPlatform).noquote() << "the music player" << (player.names.isEmpty() ? owner : *player.names.cbegin()) << "is ignored:" << wrongType;
        player.toldWrongType = true;
    }
    // A player that answers with the wrong types plays nothing that could be told.
    const PlayerInfo info = wrongType.isEmpty() ? playerInfoFromProperties(player.properties) : PlayerInfo();
    if (!info.playing)
        player.playingSince = 0;
    else if (player.playingSince == 0 || info.persistentID != player.info.persistentID)
        player.playingSince = ++m_turn;
    player.info = info;
    tellWhatPlays();
}

void MusicPlayerWatcher::tellWhatPlays()
{
    const Player* latest = nullptr;
    for (const Player& player : std::as_const(m_players)) {
        if (player.playingSince > 0 && (!latest || player.playingSince > latest->playingSince))
            latest = &player;
    }
    const PlayerInfo playing = latest ? latest->info : PlayerInfo();
    if (playing == m_told)
        return;
    m_told = playing;
    Q_EMIT playerChanged(playing);
}

QString MusicPlayerWatcher::wrongTypeIn(const QVariantMap& properties)
{
    const QVariant status = plain(properties.value(QStringLiteral("PlaybackStatus")));
    if (status.isValid() && status.metaType() != QMetaType::fromType<QString>())
        return QStringLiteral("its PlaybackStatus is no text (%1)").arg(signatureOf(status));
    const QVariant metadata = plain(properties.value(QStringLiteral("Metadata")));
    if (!metadataOf(metadata))
        return QStringLiteral("its Metadata is no dictionary (%1)").arg(signatureOf(metadata));
    return {};
}

PlayerInfo MusicPlayerWatcher::playerInfoFromProperties(const QVariantMap& properties)
{
    PlayerInfo info;
    const QVariant status = plain(properties.value(QStringLiteral("PlaybackStatus")));
    info.playing = status.metaType() == QMetaType::fromType<QString>() && status.toString().compare(QLatin1String("playing"), Qt::CaseInsensitive) == 0;
    const QVariantMap metadata = metadataOf(properties.value(QStringLiteral("Metadata"))).value_or(QVariantMap());
    info.artist = textOf(metadata.value(QStringLiteral("xesam:artist")));
    info.name = textOf(metadata.value(QStringLiteral("xesam:title")));
    info.album = textOf(metadata.value(QStringLiteral("xesam:album")));
    const QString address = textOf(metadata.value(QStringLiteral("xesam:url")));
    const QString track = textOf(metadata.value(QStringLiteral("mpris:trackid")));
    if (!address.isEmpty())
        info.persistentID = identityOf(address);
    else if (!track.isEmpty() && track != noTrack)
        info.persistentID = identityOf(track);
    const QUrl url(address);
    if (url.isLocalFile())
        info.location = url.toLocalFile();
    return info;
}

} // namespace sources
