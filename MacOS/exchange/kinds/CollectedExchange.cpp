#include "CollectedExchange.h"

#include "ContentLookup.h"
#include "ContentNode.h"

#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "platform/objectstore/Context.h"

namespace {

namespace chat {
inline const QString container = QStringLiteral("Chats");
inline const QString node = QStringLiteral("Chat");
inline const QString id = QStringLiteral("ID");
inline const QString partner = QStringLiteral("partner");
inline const QString partnerID = QStringLiteral("partnerID");
inline const QString startedDate = QStringLiteral("startedDate");
inline const QString updatedDate = QStringLiteral("updatedDate");
} // namespace chat

namespace website {
inline const QString container = QStringLiteral("Websites");
inline const QString node = QStringLiteral("Website");
inline const QString domain = QStringLiteral("domain");
inline const QString lastUsedDate = QStringLiteral("lastUsedDate");
inline const QString title = QStringLiteral("title");
inline const QString url = QStringLiteral("url");
inline const QString name = QStringLiteral("name");
} // namespace website

namespace song {
inline const QString container = QStringLiteral("Songs");
inline const QString node = QStringLiteral("Song");
inline const QString album = QStringLiteral("album");
inline const QString interpret = QStringLiteral("interpret");
inline const QString name = QStringLiteral("name");
inline const QString id = QStringLiteral("id");
inline const QString duration = QStringLiteral("duration");
} // namespace song

QString missing(const QString& name)
{
    return ContentNodes::missingAttribute(name, true);
}

// The later of two times wins; a time that is not there loses.
bool isLater(const QDateTime& imported, const QDateTime& local)
{
    return imported.isValid() && (!local.isValid() || local < imported);
}

} // namespace

bool ChatExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element chats = node.appendChild(chat::container);
    for (ChatElementItem* item : static_cast<ChatElement*>(element)->items()) {
        xml::Element chatNode = chats.appendChild(chat::node);
        chatNode.setAttribute(chat::id, item->ID());
        chatNode.setAttribute(chat::partner, item->partner());
        chatNode.setAttribute(chat::partnerID, item->partnerID());
        chatNode.setAttribute(chat::startedDate, ContentNodeWriter::date(item->startedDate()));
        chatNode.setAttribute(chat::updatedDate, ContentNodeWriter::date(item->updatedDate()));
    }
    return true;
}

bool ChatImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(chat::container);
    if (containers.isEmpty())
        return true;
    ChatElement* element = day->chatElement();
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> chatNodes = ContentNodes::itemNodes(containers, chat::node, &failure);
    if (!chatNodes)
        return failWith(error, failure);
    ContentLookup::ItemsByKey<ChatElementItem> localChats(element->items(), [](ChatElementItem* chat) { return chat->ID(); });
    for (const xml::Element& chatNode : *chatNodes) {
        ContentNodeReader reader(chatNode);
        const QString id = reader.text(chat::id, missing(chat::id));
        const QString partner = reader.text(chat::partner, missing(chat::partner));
        const QString partnerID = reader.text(chat::partnerID, missing(chat::partnerID));
        const QDateTime startedDate = reader.date(chat::startedDate, missing(chat::startedDate), QStringLiteral("Invalid 'startedDate' format."));
        const QDateTime updatedDate = reader.date(chat::updatedDate, missing(chat::updatedDate), QStringLiteral("Invalid 'updatedDate' format."));
        if (reader.failed())
            return failWith(error, reader.failure());

        ChatElementItem* local = localChats.find(id);
        ChatElementItem* item = local;
        if (!item) {
            item = ChatElementItem::insert(context);
            item->setID(id);
            item->setPartner(partner);
            item->setPartnerID(partnerID);
            item->setStartedDate(startedDate);
        }
        if (isLater(updatedDate, item->updatedDate()))
            item->setUpdatedDate(updatedDate);
        if (!local) {
            item->setElement(element);
            localChats.add(id, item);
        }
    }
    return true;
}

bool WebsiteExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element websites = node.appendChild(website::container);
    const QList<WebsitesElementItem*> pages = static_cast<WebsitesElement*>(element)->items();
    QList<store::ManagedObject*> domains;
    for (WebsitesElementItem* page : pages)
        domains.append(page->domain());
    loadFaults(domains);
    keepForTheRun(domains);
    for (WebsitesElementItem* page : pages) {
        xml::Element pageNode = websites.appendChild(website::node);
        WebsitesDomain* domain = page->domain();
        pageNode.setAttribute(website::domain, domain ? domain->name() : QString());
        pageNode.setAttribute(website::lastUsedDate, ContentNodeWriter::date(page->lastUsedDate()));
        pageNode.setAttribute(website::title, page->title());
        pageNode.setAttribute(website::url, page->url());
    }
    return true;
}

bool WebsiteImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(website::container);
    if (containers.isEmpty())
        return true;
    WebsitesElement* element = day->websitesElement();
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> pageNodes = ContentNodes::itemNodes(containers, website::node, &failure);
    if (!pageNodes)
        return failWith(error, failure);
    QStringList domainNames;
    for (const xml::Element& pageNode : *pageNodes)
        domainNames.append(pageNode.attribute(website::domain).value_or(QString()));
    domainNames.removeDuplicates();
    foundation::Error fetchError;
    std::optional<QHash<QString, store::ManagedObject*>> domains =
        ContentLookup::byName(context, WebsitesDomain::staticEntityClass(), diary(), website::name, domainNames, &fetchError);
    if (!domains)
        return failWith(error, QStringLiteral("Unable to fetch for existing domains."), fetchError);
    ContentLookup::ItemsByKey<WebsitesElementItem> localPages(element->items(), [](WebsitesElementItem* page) { return page->url(); });
    for (const xml::Element& pageNode : *pageNodes) {
        ContentNodeReader reader(pageNode);
        const auto missingHere = [](const QString& name) { return ContentNodes::missingAttribute(name, false); };
        const QDateTime lastUsedDate = reader.date(website::lastUsedDate, missingHere(website::lastUsedDate), QStringLiteral("Invalid lastUsedDate format."));
        const QString domainName = reader.text(website::domain, missingHere(website::domain));
        const QString title = reader.text(website::title, missingHere(website::title));
        const QString url = reader.text(website::url, missingHere(website::url));
        if (reader.failed())
            return failWith(error, reader.failure());

        if (WebsitesElementItem* page = localPages.find(url)) {
            if (isLater(lastUsedDate, page->lastUsedDate())) {
                page->setTitle(title);
                page->setLastUsedDate(lastUsedDate);
            }
            continue;
        }
        auto* domain = static_cast<WebsitesDomain*>(domains->value(domainName));
        if (!domain) {
            domain = WebsitesDomain::insert(context);
            domain->setName(domainName);
            domain->setDiary(diary());
            domains->insert(domainName, domain);
        }
        // A new page takes the archived title also when the archive does not know the visit.
        WebsitesElementItem* page = WebsitesElementItem::insert(context);
        page->setUrl(url);
        page->setDomain(domain);
        page->setElement(element);
        page->setTitle(title);
        page->setLastUsedDate(lastUsedDate);
        localPages.add(url, page);
    }
    return true;
}

bool MusicExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element songs = node.appendChild(song::container);
    for (MusicElementItem* item : static_cast<MusicElement*>(element)->items()) {
        xml::Element songNode = songs.appendChild(song::node);
        songNode.setAttribute(song::album, item->album());
        songNode.setAttribute(song::interpret, item->interpret());
        songNode.setAttribute(song::name, item->song());
        songNode.setAttribute(song::id, item->songID());
        songNode.setAttribute(song::duration, ContentNodeWriter::integer(item->duration()));
    }
    return true;
}

bool MusicElementImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(song::container);
    if (containers.isEmpty())
        return true;
    MusicElement* element = day->musicElement();
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> songNodes = ContentNodes::itemNodes(containers, song::node, &failure);
    if (!songNodes)
        return failWith(error, failure);
    ContentLookup::ItemsByKey<MusicElementItem> localSongs(element->items(), [](MusicElementItem* song) { return song->songID(); });
    for (const xml::Element& songNode : *songNodes) {
        ContentNodeReader reader(songNode);
        const QString album = reader.text(song::album, missing(song::album));
        const std::optional<qint64> duration = reader.integer(song::duration, missing(song::duration), QStringLiteral("Invalid 'duration' format."));
        const QString interpret = reader.text(song::interpret, missing(song::interpret));
        const QString name = reader.text(song::name, missing(song::name));
        const QString id = reader.text(song::id, missing(song::id));
        if (reader.failed())
            return failWith(error, reader.failure());

        MusicElementItem* local = localSongs.find(id);
        MusicElementItem* item = local;
        if (!item) {
            item = MusicElementItem::insert(context);
            item->setSongID(id);
            item->setAlbum(album);
            item->setDuration(duration);
            item->setInterpret(interpret);
            item->setSong(name);
        }
        if (duration && (!item->duration() || float(*duration) > float(*item->duration())))
            item->setDuration(duration);
        if (!local) {
            item->setElement(element);
            localSongs.add(id, item);
        }
    }
    return true;
}
