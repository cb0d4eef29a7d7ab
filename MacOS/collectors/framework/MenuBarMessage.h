#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace sys {
struct DistributedNotification;
}

// What the agent's status menu sends to the collectors of the process that holds the diary: a
// picture or a feeling for today's element of one kind. It arrives from another process, so
// only the agent's messages of the known kinds and shapes are taken.
class MenuBarMessage {
public:
    static inline const QString notificationName = QStringLiteral("DistributedNotificationName_MenuBarMessage");
    static inline const QString elementIdKey = QStringLiteral("ElementID");
    static inline const QString messageKey = QStringLiteral("Message");
    static inline const QString objectKey = QStringLiteral("Object");

    // A camera picture or a screen capture: image data.
    static inline const QString capturedDataMessage = QStringLiteral("CapturedData");
    // A feeling: an integer of the feeling element's range.
    static inline const QString feelingValueMessage = QStringLiteral("FeelingValue");

    // Larger pictures are refused before they are decoded.
    static constexpr qsizetype maximumCapturedDataSize = 20 * 1024 * 1024;

    MenuBarMessage(QString elementID, QString message, QVariant object);

    // The message the user information holds; nothing, with the reason, when it has other
    // keys, a kind or message name that is not known, or an object that does not fit.
    static std::optional<MenuBarMessage> fromUserInfo(const QVariantMap& userInfo, QString* reason = nullptr);
    // Whether the notification was posted by our agent, a process of this user running our
    // agent's executable.
    static bool isFromOurAgent(const sys::DistributedNotification& notification);

    const QString& elementID() const { return m_elementID; }
    const QString& message() const { return m_message; }
    const QVariant& object() const { return m_object; }
    QVariantMap userInfo() const;

private:
    static bool objectFits(const QString& message, const QVariant& object, QString* reason);

    QString m_elementID;
    QString m_message;
    QVariant m_object;
};
