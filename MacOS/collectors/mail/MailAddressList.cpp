#include "MailAddressList.h"

#include "MailParser.h"

#include <QRegularExpression>

namespace MailAddressList {
namespace {

QStringList mailboxTexts(const QString& value)
{
    QStringList texts;
    QString current;
    bool quoted = false;
    bool angle = false;
    int commentDepth = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if ((quoted || commentDepth > 0) && c == u'\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (quoted) {
            current += c;
            quoted = c != u'"';
            continue;
        }
        if (commentDepth > 0) {
            current += c;
            commentDepth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            continue;
        }
        if (!angle && (c == u',' || c == u';')) {
            texts << current;
            current.clear();
            continue;
        }
        if (!angle && c == u':') {
            current.clear(); // a group's name
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'(')
            commentDepth = 1;
        else if (c == u'<')
            angle = true;
        else if (c == u'>')
            angle = false;
        current += c;
    }
    texts << current;
    return texts;
}

// The text without comments, and the first comment's content.
QString withoutComments(const QString& text, QString* firstComment)
{
    QString result;
    QString comment;
    int depth = 0;
    bool seenComment = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (depth == 0 && c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'(') {
            if (depth++ > 0)
                comment += c;
            continue;
        }
        if (!quoted && depth > 0 && c == u')') {
            if (--depth > 0) {
                comment += c;
            } else if (!seenComment) {
                seenComment = true;
                if (firstComment)
                    *firstComment = comment;
            }
            continue;
        }
        if (depth > 0) {
            if (!seenComment)
                comment += c;
            continue;
        }
        result += c;
    }
    return result;
}

QString unquoted(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size())
            result += text.at(++i);
        else if (c != u'"')
            result += c;
    }
    return result;
}

QString decodedName(const QString& text, const MailParser& decoder)
{
    // White space between two encoded words belongs to neither.
    static const QRegularExpression betweenWords(QStringLiteral(R"((\?=)\s+(=\?))"));
    QString joined = text;
    joined.replace(betweenWords, QStringLiteral("\\1\\2"));
    return decoder.decodeEncodedWords(unquoted(joined)).simplified();
}

} // namespace

QList<MailAddress> parse(const QString& rawValue, const MailParser& decoder)
{
    QList<MailAddress> addresses;
    for (const QString& text : mailboxTexts(rawValue)) {
        MailAddress mailbox;
        const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
        if (open >= 0) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), open);
            mailbox.address = text.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
            mailbox.name = decodedName(withoutComments(text.left(open), nullptr).trimmed(), decoder);
        } else {
            QString comment;
            mailbox.address = withoutComments(text, &comment).trimmed();
            mailbox.name = decodedName(comment.trimmed(), decoder);
        }
        if (!mailbox.address.isEmpty() || !mailbox.name.isEmpty())
            addresses << mailbox;
    }
    return addresses;
}

} // namespace MailAddressList
