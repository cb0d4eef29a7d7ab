#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDBusObjectPath>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// A music player on the session bus, as players announce themselves there: its state and what
// it plays are properties, and each change is announced.
class FakeMusicPlayer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
public:
    explicit FakeMusicPlayer(const QString& name)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("player-") + name))
        , m_service(QStringLiteral("org.mpris.MediaPlayer2.") + name)
    {
        m_connection.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), this, QDBusConnection::ExportAllProperties);
    }
    ~FakeMusicPlayer() override
    {
        m_connection.unregisterService(m_service);
        m_connection.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
        QDBusConnection::disconnectFromBus(m_connection.name());
    }

    bool appear() { return m_connection.registerService(m_service); }

    QString playbackStatus() const { return m_status; }
    QVariantMap metadata() const { return m_metadata; }

    // Plays the track of a file (or any address), or pauses or stops it.
    void play(const QString& track, const QString& address, const QString& artist = QStringLiteral("Artist"), const QString& album = QStringLiteral("Album"))
    {
        m_metadata = {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/fake/track/") + QString(track).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"))))},
                      {QStringLiteral("xesam:title"), track},
                      {QStringLiteral("xesam:url"), address}};
        if (!artist.isEmpty())
            m_metadata.insert(QStringLiteral("xesam:artist"), QStringList{artist});
        if (!album.isEmpty())
            m_metadata.insert(QStringLiteral("xesam:album"), album);
        m_status = QStringLiteral("Playing");
        announce({{QStringLiteral("Metadata"), m_metadata}, {QStringLiteral("PlaybackStatus"), m_status}});
    }
    void setStatus(const QString& status)
    {
        m_status = status;
        announce({{QStringLiteral("PlaybackStatus"), m_status}});
    }

private:
    void announce(const QVariantMap& changed)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
        m_connection.send(signal);
    }

    QDBusConnection m_connection;
    QString m_service;
    QString m_status = QStringLiteral("Stopped");
    QVariantMap m_metadata;
};

// A program that offers a player on the bus but answers with values of other D-Bus types than
// players send (a list of numbers or a structure for the metadata, a number for the state), in
// its answer and in its announcements alike.
class WronglyTypedMusicPlayer : public QDBusVirtualObject {
public:
    WronglyTypedMusicPlayer(const QString& name, QVariantMap properties)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("wrong-player-") + name))
        , m_service(QStringLiteral("org.mpris.MediaPlayer2.") + name)
        , m_properties(std::move(properties))
    {
        m_connection.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), this);
    }
    ~WronglyTypedMusicPlayer() override
    {
        m_connection.unregisterService(m_service);
        m_connection.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
        QDBusConnection::disconnectFromBus(m_connection.name());
    }

    bool appear() { return m_connection.registerService(m_service); }

    void announce(const QVariantMap& changed)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
        m_connection.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties") || message.member() != QLatin1String("GetAll"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(m_properties)));
        return true;
    }

private:
    QDBusConnection m_connection;
    QString m_service;
    QVariantMap m_properties;
};
