#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sources {

// The files in which mail programs keep single messages, all handed out in one frame: Apple
// Mail's ".emlx" files as they are, and the messages of Maildir folders wrapped into that frame
// (the byte count of the message on a line of its own, the message with line feeds as line
// ends, then a property list whose "flags" carries what the Maildir file name says).
namespace MailMessageFile {

// Bits of the "flags" value.
enum Flag : qint64 {
    Read = qint64(1) << 0,
    Deleted = qint64(1) << 1,
    Answered = qint64(1) << 2,
    Flagged = qint64(1) << 4,
    Draft = qint64(1) << 6,
    Forwarded = qint64(1) << 8,
    Junk = qint64(1) << 24,
    NotJunk = qint64(1) << 25,
};

bool isEmlx(const QString& path);
// A file directly in the "cur" or "new" folder of a Maildir folder, which has both.
bool isMaildirMessage(const QString& path);
bool isMessageFile(const QString& path);

// The flags of a Maildir message: its info letters (after ":2," in the file name) and junk
// for a message in a folder named like a junk folder ("Junk", "Spam", "Junk E-mail", also
// as the last part of a Maildir++ name such as ".INBOX.Junk").
qint64 maildirFlags(const QString& path);

// The frame around a message.
QByteArray frame(const QByteArray& message, qint64 flags);

// The file in the frame; nothing, with the reason, when it cannot be read.
std::optional<QByteArray> readFramed(const QString& path, QString* errorText = nullptr);

} // namespace MailMessageFile

} // namespace sources
