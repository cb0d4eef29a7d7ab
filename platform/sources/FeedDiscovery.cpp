#include "FeedDiscovery.h"

#include "platform/foundation/WebAddress.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <memory>

namespace sources::FeedDiscovery {
namespace {

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

QString attributeOf(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)).trimmed() : QString();
    xmlFree(value);
    return text;
}

bool isNamed(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && node->name && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

const xmlNode* childNamed(const xmlNode* parent, const char* name)
{
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
        if (isNamed(child, name))
            return child;
    }
    return nullptr;
}

// A charset libxml2 can decode; none for one it does not know, so that the page's bytes are
// read as they come.
const char* knownEncoding(const QByteArray& charset)
{
    if (charset.isEmpty())
        return nullptr;
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(charset.constData());
    if (!handler)
        return nullptr;
    xmlCharEncCloseFunc(handler);
    return charset.constData();
}

} // namespace

std::optional<ContentType> parseContentType(const QByteArray& header)
{
    const QString value = QString::fromLatin1(header).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    ContentType type;
    const qsizetype separator = value.indexOf(QLatin1Char(';'));
    type.mediaType = value.left(separator < 0 ? value.size() : separator).trimmed().toLower();
    if (separator >= 0) {
        const QString parameters = value.mid(separator + 1);
        const qsizetype start = parameters.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        if (start >= 0) {
            QString charset = parameters.mid(start + 8);
            const qsizetype end = charset.indexOf(QLatin1Char(';'));
            if (end >= 0)
                charset.truncate(end);
            charset = charset.trimmed();
            while (charset.startsWith(QLatin1Char('"')))
                charset.remove(0, 1);
            while (charset.endsWith(QLatin1Char('"')))
                charset.chop(1);
            type.charset = charset.trimmed();
        }
    }
    return type;
}

std::optional<QList<AnnouncedFeed>> announcedFeeds(const QByteArray& page, const QString& charset, const QUrl& pageAddress, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<QList<AnnouncedFeed>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (page.size() > maximumPageSize)
        return refuse(QStringLiteral("the page is larger than %1 bytes").arg(maximumPageSize));
    if (page.trimmed().isEmpty())
        return refuse(QStringLiteral("the page is empty"));
    const QByteArray encodingName = charset.toLatin1();
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(page.constData(), int(page.size()), nullptr, knownEncoding(encodingName), options));
    const xmlNode* html = document ? childNamed(reinterpret_cast<const xmlNode*>(document.get()), "html") : nullptr;
    if (!html)
        return refuse(QStringLiteral("the page is no HTML document"));

    QList<AnnouncedFeed> feeds;
    const xmlNode* head = childNamed(html, "head");
    for (const char* type : {"application/atom+xml", "application/rss+xml"}) {
        for (const xmlNode* link = head ? head->children : nullptr; link && feeds.size() < maximumFeeds; link = link->next) {
            if (!isNamed(link, "link") || attributeOf(link, "type").compare(QLatin1String(type), Qt::CaseInsensitive) != 0)
                continue;
            const QString reference = attributeOf(link, "href");
            if (reference.isEmpty())
                continue;
            const QUrl address = pageAddress.resolved(QUrl(reference)).adjusted(QUrl::NormalizePathSegments);
            if (!foundation::isWebAddress(address))
                continue;
            const QString title = attributeOf(link, "title").simplified();
            feeds.append({title.isEmpty() ? address.toString() : title, address});
        }
    }
    return feeds;
}

} // namespace sources::FeedDiscovery
