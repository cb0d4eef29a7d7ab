#include "FeedParser.h"

#include "platform/foundation/WebAddress.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace sources::FeedParser {
namespace {

const char* const atomNamespace = "http://www.w3.org/2005/Atom";
const char* const rss10Namespace = "http://purl.org/rss/1.0/";
const char* const rdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char* const dublinCoreNamespace = "http://purl.org/dc/elements/1.1/";

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

QString nameOf(const xmlNode* node)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name));
}

QString namespaceOf(const xmlNode* node)
{
    return node->ns && node->ns->href ? QString::fromUtf8(reinterpret_cast<const char*>(node->ns->href)) : QString();
}

bool is(const xmlNode* node, const char* name, const char* space = nullptr)
{
    if (!node || node->type != XML_ELEMENT_NODE || nameOf(node) != QLatin1String(name))
        return false;
    return !space || namespaceOf(node) == QLatin1String(space);
}

QString textOf(const xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)).simplified() : QString();
    xmlFree(content);
    return text;
}

QString attributeOf(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)).trimmed() : QString();
    xmlFree(value);
    return text;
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
            entry.title = textOf(child);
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
    // No network, no DTD loading, no entity substitution, and no recovery from broken markup.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, DocumentFree> doc(xmlReadMemory(document.constData(), int(document.size()), nullptr, nullptr, options));
    if (!doc) {
        const xmlError* last = xmlGetLastError();
        return refuse(error, QStringLiteral("the feed is no well-formed XML%1")
                                 .arg(last && last->message ? QStringLiteral(": ") + QString::fromUtf8(last->message).trimmed() : QString()));
    }
    if (doc->intSubset && doc->intSubset->entities)
        return refuse(error, QStringLiteral("the feed declares entities, which are not read"));
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        return refuse(error, QStringLiteral("the feed is empty"));

    FeedData feed;
    if (is(root, "feed", atomNamespace)) {
        for (const xmlNode* child : childrenOf(root)) {
            if (is(child, "title", atomNamespace))
                feed.title = textOf(child);
            else if (is(child, "entry", atomNamespace))
                feed.entries.append(atomEntry(child));
        }
    } else if (is(root, "rss")) {
        for (const xmlNode* channel : childrenOf(root)) {
            if (!is(channel, "channel"))
                continue;
            for (const xmlNode* child : childrenOf(channel)) {
                if (is(child, "title"))
                    feed.title = textOf(child);
                else if (is(child, "item"))
                    feed.entries.append(rssEntry(child));
            }
        }
    } else if (is(root, "RDF", rdfNamespace)) {
        // RSS 1.0 (and 0.90): the items stand beside the channel.
        for (const xmlNode* child : childrenOf(root)) {
            if (nameOf(child) == QLatin1String("channel")) {
                for (const xmlNode* field : childrenOf(child)) {
                    if (is(field, "title"))
                        feed.title = textOf(field);
                }
            } else if (nameOf(child) == QLatin1String("item")) {
                feed.entries.append(rssEntry(child));
            }
        }
        Q_UNUSED(rss10Namespace);
    } else {
        return refuse(error, QStringLiteral("the document is no RSS or Atom feed (its root is '%1')").arg(nameOf(root)));
    }
    for (FeedEntryData& entry : feed.entries)
        completeIdentifier(entry);
    return feed;
}

} // namespace sources::FeedParser
