#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace sources {

// What a chat program of the first kind tells of its open text chats: each with its own
// identifier, start and last update, and the people in it.
struct ChatParticipant {
    QString fullName;
    QString handle;
};

struct TextChat {
    QString id;
    QDateTime started;
    QDateTime updated;
    QList<ChatParticipant> participants;
};

class TextChatApplication {
public:
    virtual ~TextChatApplication() = default;
    virtual bool isRunning() const = 0;
    virtual QList<TextChat> textChats() = 0;
    // Asks the program for news; what it answers shows in the next lists.
    virtual void refresh() {}
};

// What a chat program of the second kind tells of its open chats: the partner's identifier,
// when the chat was opened, the chat's name, and the partner's display name when the account
// knows the partner.
struct OpenChat {
    QString id;
    QDateTime dateOpened;
    QString name;
    QString contactDisplayName;
};

class OpenChatApplication {
public:
    virtual ~OpenChatApplication() = default;
    virtual bool isRunning() const = 0;
    virtual QList<OpenChat> chats() = 0;
    virtual void refresh() {}
};

// The chat programs by the bundle identifiers of the applications they stand for. The first
// kind has no program on this system: its application runs never. The second is Pidgin, asked
// over its bus interface.
namespace ChatApplications {

// The present moment as a diary date; chats opened are dated by it.
using Clock = std::function<QDateTime()>;

std::unique_ptr<TextChatApplication> textChatApplication(const QString& bundleIdentifier);
std::unique_ptr<OpenChatApplication> openChatApplication(const QString& bundleIdentifier, Clock clock);

} // namespace ChatApplications

} // namespace sources
