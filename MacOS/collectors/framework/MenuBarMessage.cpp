#include "MenuBarMessage.h"

#include "Core/model/FeelingElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/system/DistributedNotificationCenter.h"
#include "platform/system/InstallLayout.h"
#include "platform/system/ProcessList.h"

#include <QBuffer>
#include <QImageReader>

#include <limits>

#include <unistd.h>

namespace {

bool refuse(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

bool isText(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString;
}

std::optional<qint64> integerOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        return number > qulonglong(std::numeric_limits<qint64>::max()) ? std::nullopt : std::optional<qint64>(qint64(number));
    }
    default:
        return std::nullopt;
    }
}

bool decodesAsImage(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    return reader.canRead() && !reader.read().isNull();
}

} // namespace

MenuBarMessage::MenuBarMessage(QString elementID, QString message, QVariant object)
    : m_elementID(std::move(elementID))
    , m_message(std::move(message))
    , m_object(std::move(object))
{
}

std::optional<MenuBarMessage> MenuBarMessage::fromUserInfo(const QVariantMap& userInfo, QString* reason)
{
    for (auto entry = userInfo.cbegin(); entry != userInfo.cend(); ++entry) {
        if (entry.key() != elementIdKey && entry.key() != messageKey && entry.key() != objectKey) {
            refuse(reason, QStringLiteral("unknown key '%1'").arg(entry.key()));
            return std::nullopt;
        }
    }
    const QVariant elementID = userInfo.value(elementIdKey);
    if (!isText(elementID) || !ElementInfo::elementInfoForElementId(elementID.toString())) {
        refuse(reason, QStringLiteral("no known element kind"));
        return std::nullopt;
    }
    const QVariant message = userInfo.value(messageKey);
    if (!isText(message) || (message.toString() != capturedDataMessage && message.toString() != feelingValueMessage)) {
        refuse(reason, QStringLiteral("no known message"));
        return std::nullopt;
    }
    const QVariant object = userInfo.value(objectKey);
    if (!objectFits(message.toString(), object, reason))
        return std::nullopt;
    return MenuBarMessage(elementID.toString(), message.toString(), object);
}

bool MenuBarMessage::objectFits(const QString& message, const QVariant& object, QString* reason)
{
    if (message == capturedDataMessage) {
        if (object.metaType().id() != QMetaType::QByteArray)
            return refuse(reason, QStringLiteral("captured data that is no data"));
        const QByteArray data = object.toByteArray();
        if (data.size() > maximumCapturedDataSize)
            return refuse(reason, QStringLiteral("captured data of %1 bytes is too large").arg(data.size()));
        if (!decodesAsImage(data))
            return refuse(reason, QStringLiteral("captured data of %1 bytes is no image").arg(data.size()));
        return true;
    }
    const std::optional<qint64> value = integerOf(object);
    if (!value)
        return refuse(reason, QStringLiteral("a feeling value that is no integer"));
    if (!FeelingElement::isValidValue(*value))
        return refuse(reason, QStringLiteral("the feeling value %1 is out of range").arg(*value));
    return true;
}

bool MenuBarMessage::isFromOurAgent(const sys::DistributedNotification& notification)
{
    if (!notification.senderPid)
        return false;
    const std::optional<sys::ProcessRecord> sender = sys::ProcessList::process(*notification.senderPid);
    return sender && sender->userId == qint64(::getuid()) && !sender->executablePath.isEmpty()
        && sender->executablePath == sys::InstallLayout::agentProgramPath();
}

QVariantMap MenuBarMessage::userInfo() const
{
    QVariantMap userInfo{{elementIdKey, m_elementID}, {messageKey, m_message}};
    if (m_object.isValid())
        userInfo.insert(objectKey, m_object);
    return userInfo;
}
