#include "MacJournalFixture.h"

#include <QDir>
#include <QFile>

#include <zlib.h>

namespace macjournaltest {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

namespace {

void appendOptional(QString& xml, const char* element, const std::optional<QString>& text)
{
    if (text)
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(element), escaped(*text));
}

void appendJournal(QString& xml, const Journal& journal)
{
    xml += journal.encrypted ? QStringLiteral("<journal encrypted=\"yes\">") : QStringLiteral("<journal>");
    xml += QStringLiteral("<name>%1</name>").arg(escaped(journal.name));
    appendOptional(xml, "created", journal.created);
    appendOptional(xml, "modified", journal.modified);
    xml += QStringLiteral("<children>\n");
    for (const Entry& entry : journal.entries) {
        xml += QStringLiteral("<entry>");
        appendOptional(xml, "date", entry.date);
        appendOptional(xml, "created", entry.created);
        if (entry.contentID)
            xml += QStringLiteral("<content id=\"%1\"/>").arg(escaped(*entry.contentID));
        appendOptional(xml, "topic", entry.topic);
        xml += QStringLiteral("</entry>\n");
    }
    for (const Journal& sub : journal.subJournals)
        appendJournal(xml, sub);
    xml += QStringLiteral("</children></journal>\n");
}

} // namespace

Entry entry(std::optional<QString> date, std::optional<QString> contentID, std::optional<QString> topic)
{
    Entry made;
    made.date = std::move(date);
    made.contentID = std::move(contentID);
    made.topic = std::move(topic);
    return made;
}

QByteArray indexXml(const QList<Journal>& journals)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<macjournalml version=\"1.0\">\n<bookcase><children>\n");
    for (const Journal& journal : journals)
        appendJournal(xml, journal);
    xml += QStringLiteral("</children></bookcase>\n</macjournalml>\n");
    return xml.toUtf8();
}

QByteArray gzip(const QByteArray& data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

QString writeDocument(const QString& folder, const QString& name, const QByteArray& packedIndex, const QMap<QString, QByteArray>& items)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".mjdoc"));
    if (!QDir().mkpath(path + QStringLiteral("/Content")))
        qFatal("cannot make the document folder");
    auto write = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
    };
    write(path + QStringLiteral("/index.mjml.gz"), packedIndex);
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
        const QString file = path + QStringLiteral("/Content/") + item.key();
        QDir().mkpath(QFileInfo(file).absolutePath());
        write(file, item.value());
    }
    return path;
}

QString writeDocument(const QString& folder, const QString& name, const QList<Journal>& journals, const QMap<QString, QByteArray>& items)
{
    return writeDocument(folder, name, gzip(indexXml(journals)), items);
}

QByteArray rtf(const QString& text, const QByteArray& format)
{
    QByteArray body;
    for (const QChar c : text) {
        if (c.unicode() > 127)
            body += "\\u" + QByteArray::number(c.unicode()) + "?";
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            body += '\\' + QByteArray(1, char(c.unicode()));
        else
            body += char(c.unicode());
    }
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs24 " + format + body + "}";
}

} // namespace macjournaltest
