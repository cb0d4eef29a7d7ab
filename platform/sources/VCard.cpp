#include "VCard.h"

#include <QFile>
#include <QStringDecoder>

namespace sources::VCardReader {
namespace {

struct ContentLine {
    QString name; // upper case, without group
    QString value;
};

QStringList unfoldedLines(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!lines.isEmpty() && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))))
            lines.last().append(QStringView(line).mid(1));
        else
            lines << line;
    }
    return lines;
}

// The name before the first ";" or ":" outside quotes, and the value after the ":".
std::optional<ContentLine> parseLine(const QString& line)
{
    bool quoted = false;
    qsizetype nameEnd = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u':') {
            QString name = line.left(nameEnd < 0 ? i : nameEnd).toUpper();
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                name = name.mid(dot + 1);
            return ContentLine{name.trimmed(), line.mid(i + 1)};
        } else if (!quoted && c == u';' && nameEnd < 0) {
            nameEnd = i;
        }
    }
    return std::nullopt;
}

// Splits at unescaped separators and undoes the escapes of each component.
QStringList components(const QString& value, QChar separator)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            parts.last().append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (!separator.isNull() && c == separator) {
            parts << QString();
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

QString text(const QString& value)
{
    return components(value, QChar()).join(QString()).trimmed();
}

QVariantMap address(const QString& value)
{
    // post office box; extended address; street; locality; region; postal code; country
    static const QStringList keys{QString(), QString(), QStringLiteral("Street"), QStringLiteral("City"), QStringLiteral("State"),
        QStringLiteral("ZIP"), QStringLiteral("Country")};
    const QStringList parts = components(value, QLatin1Char(';'));
    QVariantMap result;
    for (qsizetype i = 0; i < parts.size() && i < keys.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (!keys.at(i).isEmpty() && !part.isEmpty())
            result.insert(keys.at(i), part);
    }
    return result;
}

void apply(VCard& card, const ContentLine& line)
{
    if (line.name == QLatin1String("UID")) {
        card.uid = text(line.value);
    } else if (line.name == QLatin1String("FN")) {
        card.formattedName = text(line.value);
    } else if (line.name == QLatin1String("N")) {
        const QStringList parts = components(line.value, QLatin1Char(';'));
        card.lastName = parts.value(0).trimmed();
        card.firstName = parts.value(1).trimmed();
    } else if (line.name == QLatin1String("ORG")) {
        card.organization = components(line.value, QLatin1Char(';')).value(0).trimmed();
    } else if (line.name == QLatin1String("EMAIL")) {
        const QString email = text(line.value);
        if (!email.isEmpty())
            card.emails << email;
    } else if (line.name == QLatin1String("ADR")) {
        card.addresses << address(line.value);
    }
}

} // namespace

QList<VCard> read(const QString& text)
{
    QList<VCard> cards;
    std::optional<VCard> open;
    for (const QString& rawLine : unfoldedLines(text)) {
        const std::optional<ContentLine> line = parseLine(rawLine);
        if (!line)
            continue;
        const QString value = line->value.trimmed().toUpper();
        if (line->name == QLatin1String("BEGIN") && value == QLatin1String("VCARD")) {
            open = VCard{}; // an unclosed card before is dropped
        } else if (line->name == QLatin1String("END") && value == QLatin1String("VCARD")) {
            if (open)
                cards << *open;
            open.reset();
        } else if (open) {
            apply(*open, *line);
        }
    }
    return cards;
}

QList<VCard> readFile(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return {};
    }
    if (file.size() > maximumFileSize) {
        if (errorText)
            *errorText = QStringLiteral("%1 is larger than %2 bytes and is not read").arg(path).arg(maximumFileSize);
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString content = utf8.decode(file.readAll());
    if (utf8.hasError() && errorText)
        *errorText = QStringLiteral("%1 is not valid UTF-8; broken characters were replaced").arg(path);
    return read(content);
}

} // namespace sources::VCardReader

namespace sources {

QString VCard::personName() const
{
    if (!firstName.isEmpty() && !lastName.isEmpty())
        return QStringLiteral("%1 %2").arg(firstName, lastName);
    return firstName + lastName;
}

} // namespace sources
