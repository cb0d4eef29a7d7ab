#include "FeedParser.h"

#include "platform/foundation/WebAddress.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QTimeZone>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <memory>

namespace sources::FeedParser {
namespace {

const char* const atomNamespace = "http://www.w3.org/2005/Atom";
const char* const rdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char* const dublinCoreNamespace = "http://purl.org/dc/elements/1.1/";

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

struct ReaderFree {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString nameOf(const xmlNode* node)
{
    return fromXml(node->name);
}

QString namespaceOf(const xmlNode* node)
{
    return node->ns ? fromXml(node->ns->href) : QString();
}

QString rawTextOf(const xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = fromXml(content);
    xmlFree(content);
    return text;
}

QString textOf(const xmlNode* node)
{
    return rawTextOf(node).simplified();
}

QString attributeOf(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = fromXml(value).trimmed();
    xmlFree(value);
    return text;
}

// The text a reader sees of markup: scripts and styles are no text, and blocks stand apart.
void appendVisibleText(const xmlNode* node, QString& text)
{
    static const QSet<QString> hidden{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("head")};
    static const QSet<QString> blocks{QStringLiteral("br"), QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("li"),
                                      QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("h1"),
                                      QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
                                      QStringLiteral("h6"), QStringLiteral("blockquote"), QStringLiteral("pre")};
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            text += fromXml(child->content);
            break;
        case XML_ELEMENT_NODE: {
            const QString name = nameOf(child).toLower();
            if (hidden.contains(name))
                break;
            const bool block = blocks.contains(name);
            if (block)
                text += QLatin1Char(' ');
            appendVisibleText(child, text);
            if (block)
                text += QLatin1Char(' ');
            break;
        }
        default:
            break;
        }
    }
}

// Escaped HTML as its text: markup gone, character references and named entities decoded.
QString plainTextOfHtml(const QString& html)
{
    const QByteArray bytes = html.toUtf8();
    if (bytes.trimmed().isEmpty())
        return {};
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    std::unique_ptr<xmlDoc, DocumentFree> doc(htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", options));
    if (!doc)
        return html.simplified();
    QString text;
    appendVisibleText(reinterpret_cast<const xmlNode*>(doc.get()), text);
    return text.simplified();
}

// An Atom text construct (title, summary) as plain text, by its type.
QString atomTextOf(const xmlNode* node)
{
    const QString type = attributeOf(node, "type").toLower();
    if (type == QLatin1String("html"))
        return plainTextOfHtml(rawTextOf(node));
    if (type == QLatin1String("xhtml")) {
        QString text;
        appendVisibleText(node, text);
        return text.simplified();
    }
    return textOf(node);
}

QList<const xmlNode*> childrenOf(const xmlNode* node)
{
    QList<const xmlNode*> children;
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            children.append(child);
    }
    return children;
}

QUrl webAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return foundation::isWebAddress(url) ? url : QUrl();
}

void completeIdentifier(FeedEntryData& entry)
{
    if (!entry.identifier.isEmpty())
        return;
    if (!entry.alternateURL.isEmpty()) {
        entry.identifier = entry.alternateURL.toString();
        return;
    }
    const QByteArray digest = QCryptographicHash::hash((entry.title + QLatin1Char('\n') + entry.date.toString(Qt::ISODate)).toUtf8(), QCryptographicHash::Sha1);
    entry.identifier = QString::fromLatin1(digest.toHex());
}

// An RSS item (0.9x, 1.0 or 2.0).
FeedEntryData rssEntry(const xmlNode* item)
{
    FeedEntryData entry;
    for (const xmlNode* child : childrenOf(item)) {
        const QString name = nameOf(child);
        if (name == QLatin1String("title"))
            entry.title = textOf(child);
        else if (name == QLatin1String("link") && entry.alternateURL.isEmpty())
            entry.alternateURL = webAddress(textOf(child));
        else if (name == QLatin1String("guid"))
            entry.identifier = textOf(child);
        else if (name == QLatin1String("pubDate") || (name == QLatin1String("date") && namespaceOf(child) == QLatin1String(dublinCoreNamespace))) {
            if (!entry.date.isValid())
                entry.date = parseDate(textOf(child));
        }
    }
    if (entry.identifier.isEmpty())
        entry.identifier = attributeOf(item, "about");
    return entry;
}

FeedEntryData atomEntry(const xmlNode* element)
{
    FeedEntryData entry;
    QDateTime published;
    for (const xmlNode* child : childrenOf(element)) {
        if (namespaceOf(child) != QLatin1String(atomNamespace))
            continue;
        const QString name = nameOf(child);
        if (name == QLatin1String("title"))
            entry.title = atomTextOf(child);
        else if (name == QLatin1String("id"))
            entry.identifier = textOf(child);
        else if (name == QLatin1String("updated"))
            entry.date = parseDate(textOf(child));
        else if (name == QLatin1String("published"))
            published = parseDate(textOf(child));
        else if (name == QLatin1String("link")) {
            const QString relation = attributeOf(child, "rel");
            if ((relation.isEmpty() || relation == QLatin1String("alternate")) && entry.alternateURL.isEmpty())
                entry.alternateURL = webAddress(attributeOf(child, "href"));
        }
    }
    if (!entry.date.isValid())
        entry.date = published;
    return entry;
}

// The first error of one parser, with its line: never one that another document left behind.
struct XmlErrors {
    QString first;

    static void note(void* self, xmlErrorPtr error)
    {
        auto* errors = static_cast<XmlErrors*>(self);
        if (!error || !errors->first.isEmpty() || error->level < XML_ERR_ERROR)
            return;
        const QString message = error->message ? QString::fromUtf8(error->message).trimmed() : QStringLiteral("error %1").arg(error->code);
        errors->first = error->line > 0 ? QStringLiteral("%1 (line %2)").arg(message).arg(error->line) : message;
    }
};

std::optional<FeedData> refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

int monthNumber(const QString& name)
{
    static const QStringList months{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
                                    QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
                                    QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return int(months.indexOf(name.left(3).toLower())) + 1;
}

int zoneOffsetSeconds(const QString& zone)
{
    static const QHash<QString, int> named{{QStringLiteral("UT"), 0}, {QStringLiteral("GMT"), 0}, {QStringLiteral("Z"), 0},
                                           {QStringLiteral("EST"), -5}, {QStringLiteral("EDT"), -4}, {QStringLiteral("CST"), -6},
                                           {QStringLiteral("CDT"), -5}, {QStringLiteral("MST"), -7}, {QStringLiteral("MDT"), -6},
                                           {QStringLiteral("PST"), -8}, {QStringLiteral("PDT"), -7}};
    if (named.contains(zone.toUpper()))
        return named.value(zone.toUpper()) * 3600;
    static const QRegularExpression numeric(QStringLiteral("^([+-])(\\d\\d):?(\\d\\d)$"));
    const QRegularExpressionMatch match = numeric.match(zone);
    if (!match.hasMatch())
        return 0;
    const int seconds = match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60;
    return match.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

} // namespace

QDateTime parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // RFC 822: "[Day, ]DD Mon YYYY HH:MM[:SS] zone"
    static const QRegularExpression rfc822(
        QStringLiteral("^(?:[A-Za-z]{3,},\\s*)?(\\d{1,2})\\s+([A-Za-z]{3,})\\s+(\\d{2,4})\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(\\S+)?$"));
    const QRegularExpressionMatch match = rfc822.match(trimmed);
    if (match.hasMatch()) {
        int year = match.captured(3).toInt();
        if (year < 100)
            year += year < 50 ? 2000 : 1900;
        const QDate date(year, monthNumber(match.captured(2)), match.captured(1).toInt());
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!date.isValid() || !time.isValid())
            return {};
        return QDateTime(date, time, QTimeZone(zoneOffsetSeconds(match.captured(7)))).toUTC();
    }
    QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!iso.isValid())
        iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!iso.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            iso = QDateTime(day, QTime(0, 0), Qt::UTC);
    }
    return iso.isValid() ? iso.toUTC() : QDateTime();
}

std::optional<FeedData> parse(const QByteArray& document, QString* error)
{
    if (document.size() > maximumDocumentSize)
        return refuse(error, QStringLiteral("the feed is larger than %1 bytes").arg(maximumDocumentSize));
    if (document.trimmed().isEmpty())
        return refuse(error, QStringLiteral("the feed is no well-formed XML: the document is empty"));
    // No network, no DTD loading, no entity substitution, and no recovery from broken markup.
    // The document is read entry by entry: only the entry at hand is ever a tree.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // Once the reader has been asked for it, the tree is ours to free, after the reader.
    std::unique_ptr<xmlDoc, DocumentFree> tree;
    std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForMemory(document.constData(), int(document.size()), nullptr, nullptr, options));
    if (!reader)
        return refuse(error, QStringLiteral("the feed cannot be read: no memory for its parser"));
    XmlErrors errors;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), &XmlErrors::note, &errors);
    const auto broken = [&errors, error]() {
        return refuse(error, QStringLiteral("the feed is no well-formed XML: %1").arg(errors.first.isEmpty() ? QStringLiteral("it ends early") : errors.first));
    };

    int status = 0;
    while ((status = xmlTextReaderRead(reader.get())) == 1 && xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) {
    }
    if (status != 1)
        return errors.first.isEmpty() ? refuse(error, QStringLiteral("the feed is empty")) : broken();
    tree.reset(xmlTextReaderCurrentDoc(reader.get()));
    if (tree && tree->intSubset && tree->intSubset->entities)
        return refuse(error, QStringLiteral("the feed declares entities, which are not read"));

    const QString rootName = fromXml(xmlTextReaderConstLocalName(reader.get()));
    const QString rootNamespace = fromXml(xmlTextReaderConstNamespaceUri(reader.get()));
    enum class Kind { Atom, Rss, Rdf };
    Kind kind;
    if (rootName == QLatin1String("feed") && rootNamespace == QLatin1String(atomNamespace))
        kind = Kind::Atom;
    else if (rootName == QLatin1String("rss"))
        kind = Kind::Rss;
    else if (rootName == QLatin1String("RDF") && rootNamespace == QLatin1String(rdfNamespace))
        kind = Kind::Rdf;
    else
        return refuse(error, QStringLiteral("the document is no RSS or Atom feed (its root is '%1')").arg(rootName));

    FeedData feed;
    // The element that the current one stands in, one below the root.
    QString parentName;
    status = xmlTextReaderRead(reader.get());
    while (status == 1) {
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) {
            status = xmlTextReaderRead(reader.get());
            continue;
        }
        const int depth = xmlTextReaderDepth(reader.get());
        const QString name = fromXml(xmlTextReaderConstLocalName(reader.get()));
        if (depth == 1)
            parentName = name;
        // RSS 2.0 keeps its items in the channel; RSS 1.0 and Atom beside it.
        const bool channelChild = (kind == Kind::Rss || kind == Kind::Rdf) && depth == 2 && parentName == QLatin1String("channel");
        const bool wanted = (kind == Kind::Atom && depth == 1 && (name == QLatin1String("title") || name == QLatin1String("entry")))
            || (kind == Kind::Rss && channelChild && (name == QLatin1String("title") || name == QLatin1String("item")))
            || (kind == Kind::Rdf && ((channelChild && name == QLatin1String("title")) || (depth == 1 && name == QLatin1String("item"))));
        if (!wanted) {
            status = xmlTextReaderRead(reader.get());
            continue;
        }
        const xmlNode* node = xmlTextReaderExpand(reader.get());
        if (!node)
            return broken();
        if (kind == Kind::Atom && namespaceOf(node) == QLatin1String(atomNamespace)) {
            if (name == QLatin1String("title"))
                feed.title = atomTextOf(node);
            else
                feed.entries.append(atomEntry(node));
        } else if (kind != Kind::Atom) {
            if (name == QLatin1String("title"))
                feed.title = textOf(node);
            else
                feed.entries.append(rssEntry(node));
        }
        status = xmlTextReaderNext(reader.get());
    }
    if (status < 0)
        return broken();
    for (FeedEntryData& entry : feed.entries)
        completeIdentifier(entry);
    return feed;
}

} // namespace sources::FeedParser
