#include "PidginChatApplication.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/StandardLocations.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace sources {
namespace {

// A Pidgin that does not answer within this time is asked again at the next refresh.
constexpr int answerTimeoutMs = 2000;

const QString ownerKey = QStringLiteral("Owner");
const QString openedKey = QStringLiteral("Opened");

foundation::UserDefaults& state()
{
    static foundation::UserDefaults defaults(
        sys::StandardLocations::preferencesDomainFile(sys::StandardLocations::preferencesDomain + QStringLiteral(".ChatSources")));
    return defaults;
}

// One call that waits for its answer; nothing when there is none in time.
std::optional<QVariant> call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, answerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first();
}

std::optional<QVariant> callBus(QDBusConnection& bus, const QString& method, const QString& name)
{
    return call(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method, {name});
}

std::optional<QVariant> callPurple(QDBusConnection& bus, const QString& method, const QVariantList& arguments = {})
{
    return call(bus, PidginChatApplication::serviceName, PidginChatApplication::objectPath, PidginChatApplication::interfaceName, method, arguments);
}

} // namespace

PidginChatApplication::PidginChatApplication(ChatApplications::Clock clock, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_bus(std::move(bus))
{
    m_thread.setObjectName(QStringLiteral("PidginChatApplication"));
    m_asker = new QObject;
    m_asker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_asker, &QObject::deleteLater);
    m_thread.start();
}

PidginChatApplication::~PidginChatApplication()
{
    // An answer on its way is left where it is: nothing is handed over afterwards.
    m_thread.quit();
    m_thread.wait();
}

void PidginChatApplication::refresh()
{
    if (m_asking)
        return;
    m_asking = true;
    QDBusConnection bus = m_bus;
    QMetaObject::invokeMethod(m_asker, [this, bus] {
        const Answer answer = ask(bus);
        QMetaObject::invokeMethod(this, [this, answer] { answered(answer); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

PidginChatApplication::Answer PidginChatApplication::ask(QDBusConnection bus)
{
    Answer answer;
    const std::optional<QVariant> hasOwner = callBus(bus, QStringLiteral("NameHasOwner"), serviceName);
    if (!hasOwner) {
        answer.failure = QStringLiteral("the bus does not answer");
        return answer;
    }
    if (!hasOwner->toBool()) {
        answer.running = false;
        return answer;
    }
    answer.owner = callBus(bus, QStringLiteral("GetNameOwner"), serviceName).value_or(QVariant()).toString();
    const std::optional<QVariant> ims = callPurple(bus, QStringLiteral("PurpleGetIms"));
    if (!ims) {
        answer.failure = QStringLiteral("Pidgin does not tell its conversations");
        return answer;
    }
    for (const int id : qdbus_cast<QList<int>>(*ims)) {
        Conversation conversation;
        conversation.id = id;
        conversation.name = callPurple(bus, QStringLiteral("PurpleConversationGetName"), {id}).value_or(QVariant()).toString();
        conversation.title = callPurple(bus, QStringLiteral("PurpleConversationGetTitle"), {id}).value_or(QVariant()).toString();
        const int account = callPurple(bus, QStringLiteral("PurpleConversationGetAccount"), {id}).value_or(QVariant()).toInt();
        const int buddy = account ? callPurple(bus, QStringLiteral("PurpleFindBuddy"), {account, conversation.name}).value_or(QVariant()).toInt() : 0;
        if (buddy)
            conversation.alias = callPurple(bus, QStringLiteral("PurpleBuddyGetAlias"), {buddy}).value_or(QVariant()).toString();
        if (!conversation.name.isEmpty())
            answer.conversations << conversation;
    }
    answer.running = true;
    return answer;
}

void PidginChatApplication::answered(const Answer& answer)
{
    m_asking = false;
    if (!answer.running) {
        // Asked again at the next refresh; what is known stays.
        qCWarning(foundation::lcPlatform, "<PidginChatApplication>: %s", qPrintable(answer.failure));
        Q_EMIT refreshed();
        return;
    }
    foundation::UserDefaults& kept = state();
    kept.synchronize();
    QVariantMap known = kept.value(stateKey).toMap();
    m_running = *answer.running;
    m_chats.clear();
    if (!m_running) {
        // Its conversations ended with it.
        if (!known.isEmpty()) {
            kept.remove(stateKey);
            kept.synchronize();
        }
        Q_EMIT refreshed();
        return;
    }
    // A conversation of another Pidgin than the one seen before is a new one.
    const QVariantMap openedBefore = known.value(ownerKey).toString() == answer.owner ? known.value(openedKey).toMap() : QVariantMap();
    QVariantMap opened;
    for (const Conversation& conversation : answer.conversations) {
        const QString key = QString::number(conversation.id) + QLatin1Char('|') + conversation.name;
        // Whole seconds, as the settings keep them.
        const QDateTime dateOpened = openedBefore.contains(key) ? openedBefore.value(key).toDateTime()
                                                                : QDateTime::fromSecsSinceEpoch(m_clock().toSecsSinceEpoch(), Qt::UTC);
        opened.insert(key, dateOpened);
        m_chats.append({conversation.name, dateOpened, conversation.title, conversation.alias});
    }
    const QVariantMap now{{ownerKey, answer.owner}, {openedKey, opened}};
    if (now != known) {
        kept.setValue(stateKey, now);
        kept.synchronize();
    }
    Q_EMIT refreshed();
}

} // namespace sources
