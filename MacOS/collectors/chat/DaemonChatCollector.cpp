#include "DaemonChatCollector.h"

#include "platform/sources/ApplicationIdentities.h"

DaemonChatCollector::DaemonChatCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
    m_timer.setInterval(pollInterval);
    connect(&m_timer, &QTimer::timeout, this, &DaemonChatCollector::tick);
}

DaemonChatCollector::~DaemonChatCollector() = default;

void DaemonChatCollector::setChatApplications(std::unique_ptr<sources::TextChatApplication> iChat, std::unique_ptr<sources::OpenChatApplication> adium)
{
    m_ichatApp = std::move(iChat);
    m_adiumApp = std::move(adium);
    m_triedToLoadApps = true;
}

void DaemonChatCollector::start()
{
    DaemonDataCollector::start();
    if (!m_triedToLoadApps) {
        m_triedToLoadApps = true;
        m_ichatApp = sources::ChatApplications::textChatApplication(sources::ApplicationIdentities::iChat);
        m_adiumApp = sources::ChatApplications::openChatApplication(sources::ApplicationIdentities::adium, [this] { return m_clock.now(); });
    }
    m_persons.start();
    m_timer.start();
}

void DaemonChatCollector::stop()
{
    m_persons.stop();
    m_timer.stop();
    DaemonDataCollector::stop();
}

void DaemonChatCollector::dispose()
{
    m_adiumApp.reset();
    m_ichatApp.reset();
    DaemonDataCollector::dispose();
}

void DaemonChatCollector::tick()
{
    QList<sources::TextChat> textChats;
    QList<sources::OpenChat> openChats;
    if (m_ichatApp) {
        m_ichatApp->refresh();
        if (m_ichatApp->isRunning())
            textChats = m_ichatApp->textChats();
    }
    if (m_adiumApp) {
        m_adiumApp->refresh();
        if (m_adiumApp->isRunning())
            openChats = m_adiumApp->chats();
    }
    if (textChats.isEmpty() && openChats.isEmpty())
        return;
    const auto raised = [this](const std::exception& exception) {
        error(QStringLiteral("exception while polling for chats: %@"), describeCaughtException(exception));
    };
    try {
        updateDatabase(
            [&](Diary& diary) {
                for (const sources::TextChat& chat : std::as_const(textChats))
                    updateiChat(chat, diary);
                for (const sources::OpenChat& chat : std::as_const(openChats))
                    updateAdiumChat(chat, diary);
                return true;
            },
            raised);
    } catch (const std::exception& exception) {
        raised(exception);
    }
}

void DaemonChatCollector::updateiChat(const sources::TextChat& chat, Diary& diary)
{
    if (chat.participants.isEmpty())
        return;
    const sources::ChatParticipant& partner = chat.participants.first();
    updateChatWithId(chat.id, chat.started, chat.updated, partner.fullName, partner.handle, diary);
}

void DaemonChatCollector::updateAdiumChat(const sources::OpenChat& chat, Diary& diary)
{
    // A chat opened again with the same partner is another chat.
    const QString identity = chat.id + QString::number(double(chat.dateOpened.toMSecsSinceEpoch()) / 1000.0, 'g', 17);
    // The chat counts as going on up to the last whole minute.
    const qint64 minutes = std::max<qint64>(0, chat.dateOpened.secsTo(m_clock.now()) / 60);
    const QDateTime updated = chat.dateOpened.addSecs(60 * minutes);
    const QString partner = chat.contactDisplayName.isEmpty() ? chat.name : chat.contactDisplayName;
    updateChatWithId(identity, chat.dateOpened, updated, partner, identity, diary);
}
