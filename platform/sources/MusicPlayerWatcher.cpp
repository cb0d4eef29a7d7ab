#include "MusicPlayerWatcher.h"

#include "platform/foundation/PlatformLog.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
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

// A player's metadata arrives as a map of variants, which may still be in its wire form.
QVariantMap metadataOf(const QVariant& value)
{
    const QVariant metadata = plain(value);
    if (metadata.canConvert<QDBusArgument>()) {
        QVariantMap map;
        metadata.value<QDBusArgument>() >> map;
        return map;
    }
    return metadata.toMap();
}

QString textOf(const QVariant& value)
{
    const QVariant inner = plain(value);
    if (inner.canConvert<QDBusArgument>()) {
        QStringList list;
        inner.value<QDBusArgument>() >> list;
        return list.value(0);
    }
    if (inner.metaType().id() == QMetaType::QStringList)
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
    if (m_started || !m_connection.isConnected())
        return;
    m_started = true;
    m_connection.connect(QString(), playerPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_connection.connect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                         SLOT(nameOwnerChanged(QString, QString, QString)));
    askPlayers();
}

void MusicPlayerWatcher::askPlayers()
{
    auto* watcher = new QDBusPendingCallWatcher(m_connection.interface()->asyncCall(QStringLiteral("ListNames")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> names = *watcher;
        if (names.isError() || !m_started)
            return;
        for (const QString& name : names.value()) {
            if (follows(name))
                askPlayer(name);
        }
    });
}

void MusicPlayerWatcher::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_connection.disconnect(QString(), playerPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_connection.disconnect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                            SLOT(nameOwnerChanged(QString, QString, QString)));
    m_playerOfOwner.clear();
    m_properties.clear();
}

void MusicPlayerWatcher::askPlayer(const QString& busName)
{
    // First who owns the name, so that its later announcements are known to be from it.
    auto* ownerWatcher = new QDBusPendingCallWatcher(m_connection.interface()->asyncCall(QStringLiteral("GetNameOwner"), busName), this);
    connect(ownerWatcher, &QDBusPendingCallWatcher::finished, this, [this, ownerWatcher, busName] {
        ownerWatcher->deleteLater();
        const QDBusPendingReply<QString> owner = *ownerWatcher;
        if (!m_started || owner.isError())
            return;
        m_playerOfOwner.insert(owner.value(), busName);
        QDBusMessage call = QDBusMessage::createMethodCall(owner.value(), playerPath, propertiesInterface, QStringLiteral("GetAll"));
        call.setArguments({playerInterface});
        auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, owner = owner.value()] {
            watcher->deleteLater();
            const QDBusPendingReply<QVariantMap> properties = *watcher;
            if (m_started && !properties.isError() && m_playerOfOwner.contains(owner))
                merge(owner, properties.value());
        });
    });
}

void MusicPlayerWatcher::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    if (!follows(name))
        return;
    if (!oldOwner.isEmpty()) {
        m_playerOfOwner.remove(oldOwner);
        // A player that quits plays nothing any more.
        if (m_properties.remove(oldOwner))
            Q_EMIT playerChanged(PlayerInfo());
    }
    if (!newOwner.isEmpty())
        askPlayer(name);
}

void MusicPlayerWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&, const QDBusMessage& message)
{
    if (interface != playerInterface)
        return;
    const QString owner = message.service();
    if (m_playerOfOwner.contains(owner)) {
        merge(owner, changed);
        return;
    }
    // A sender not yet known (a player that announced itself before its name was looked up):
    // the players are looked up again and asked whole.
    askPlayers();
}

void MusicPlayerWatcher::merge(const QString& owner, const QVariantMap& properties)
{
    QVariantMap& known = m_properties[owner];
    for (auto property = properties.cbegin(); property != properties.cend(); ++property)
        known.insert(property.key(), property.value());
    Q_EMIT playerChanged(playerInfoFromProperties(known));
}

PlayerInfo MusicPlayerWatcher::playerInfoFromProperties(const QVariantMap& properties)
{
    PlayerInfo info;
    info.playing = plain(properties.value(QStringLiteral("PlaybackStatus"))).toString().compare(QLatin1String("playing"), Qt::CaseInsensitive) == 0;
    const QVariantMap metadata = metadataOf(properties.value(QStringLiteral("Metadata")));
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
