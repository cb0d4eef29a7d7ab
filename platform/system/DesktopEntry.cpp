#include "DesktopEntry.h"

#include <algorithm>

namespace sys::DesktopEntry {
namespace {

const QString reservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString escapedInQuotes = QStringLiteral("\"`$\\");

// Drops the field codes of a finished argument and turns "%%" into "%". An argument that was
// only a field code goes entirely.
std::optional<QString> expandPercent(const QString& argument)
{
    QString result;
    bool hadFieldCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c != QLatin1Char('%')) {
            result.append(c);
            continue;
        }
        if (i + 1 < argument.size() && argument.at(i + 1) == QLatin1Char('%'))
            result.append(QLatin1Char('%'));
        else
            hadFieldCode = true;
        ++i;
    }
    if (hadFieldCode && result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace

QString escapeValue(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    // A leading blank would be lost to the reader's trimming.
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

QString unescapeValue(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '\\': text += QLatin1Char('\\'); break;
        default: text += QLatin1Char('\\'); text += next;
        }
    }
    return text;
}

QHash<QByteArray, QString> mainGroupValues(const QByteArray& text)
{
    QHash<QByteArray, QString> values;
    bool inMainGroup = false;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inMainGroup = line == mainGroupHeader;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals <= 0)
            continue;
        values.insert(line.left(equals).trimmed(), unescapeValue(QString::fromUtf8(line.mid(equals + 1).trimmed())));
    }
    return values;
}

QString quoteExecArgument(const QString& argument)
{
    QString body = argument;
    body.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes = body.isEmpty() || std::any_of(body.cbegin(), body.cend(), [](QChar c) { return reservedCharacters.contains(c); });
    if (!needsQuotes)
        return body;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : body) {
        if (escapedInQuotes.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString execCommand(const QStringList& programAndArguments)
{
    QStringList quoted;
    for (const QString& argument : programAndArguments)
        quoted.append(quoteExecArgument(argument));
    return quoted.join(QLatin1Char(' '));
}

std::optional<QStringList> splitExecCommand(const QString& command)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    const auto finish = [&] {
        if (inArgument) {
            if (std::optional<QString> expanded = expandPercent(current))
                arguments.append(*expanded);
        }
        current.clear();
        inArgument = false;
    };
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < command.size() && escapedInQuotes.contains(command.at(i + 1))) {
                current += command.at(++i);
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            finish();
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    finish();
    return arguments;
}

} // namespace sys::DesktopEntry
