#pragma once

#include "MacOS/collectors/addressbook/PersonsRegistration.h"
#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include "Core/dates/DiaryClock.h"
#include "platform/sources/ChatApplications.h"

#include <QTimer>

#include <chrono>
#include <memory>

// The collector of the chat element: every two seconds it asks the chat programs for their
// open chats and keeps one item per chat and day, its last update moving on while the chat
// goes on. It records with whom and when, not what was written. New chats add their partner to
// the day's persons, as the persons settings allow.
class DaemonChatCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    // Of the persons settings: whether chats add persons (on when unset).
    static inline const QString registerChatContactsKey = QStringLiteral("RegisterChatContacts");
    static constexpr std::chrono::milliseconds pollInterval{2000};

    Q_INVOKABLE explicit DaemonChatCollector(QObject* parent = nullptr);
    ~DaemonChatCollector() override;

    // Set before the first start (tests set their own); otherwise the programs of the table.
    void setClock(DiaryClock clock) { m_clock = std::move(clock); }
    void setChatApplications(std::unique_ptr<sources::TextChatApplication> iChat, std::unique_ptr<sources::OpenChatApplication> adium);
    sources::OpenChatApplication* adiumApplication() const { return m_adiumApp.get(); }

    void start() override;
    void stop() override;
    // Lets go of the chat programs.
    void dispose() override;

    bool createsPersonItems() const { return m_persons.createsPersonItems(); }

    // One poll.
    void tick();

private:
    void updateiChat(const sources::TextChat& chat, Diary& diary);
    void updateAdiumChat(const sources::OpenChat& chat, Diary& diary);
    // UpdateDatabaseChatItem (DaemonChatCollectorUpdateDatabaseChatItem.cpp).
    void updateChatWithId(const QString& chatId, const QDateTime& startedDate, const QDateTime& updatedDate, const QString& partnerName,
                          const QString& partnerID, Diary& diary);

    DiaryClock m_clock;
    std::unique_ptr<sources::TextChatApplication> m_ichatApp;
    std::unique_ptr<sources::OpenChatApplication> m_adiumApp;
    bool m_triedToLoadApps = false;
    QTimer m_timer;
    PersonsRegistration m_persons{registerChatContactsKey};
};
