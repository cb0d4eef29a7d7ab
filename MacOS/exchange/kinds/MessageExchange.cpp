#include "MessageExchange.h"

#include "ContentLookup.h"
#include "ContentNode.h"

#include "MacOS/exchange/archive/ArchiveFormats.h"
#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElementItem.h"
#include "platform/foundation/StringFormat.h"
#include "platform/objectstore/Context.h"

#include <QFileInfo>

namespace {

inline const QString itemNodeName = QStringLiteral("Item");

namespace mail {
inline const QString deletedByUser = QStringLiteral("deletedByUser");
inline const QString from = QStringLiteral("from");
inline const QString internalID = QStringLiteral("internalID");
inline const QString subject = QStringLiteral("subject");
inline const QString to = QStringLiteral("to");
inline const QString date = QStringLiteral("date");
} // namespace mail

namespace event {
inline const QString container = QStringLiteral("Events");
inline const QString node = QStringLiteral("Event");
inline const QString beginDate = QStringLiteral("beginDate");
inline const QString endDate = QStringLiteral("endDate");
inline const QString changeDate = QStringLiteral("changeDate");
inline const QString calendar = QStringLiteral("calendar");
inline const QString id = QStringLiteral("id");
inline const QString title = QStringLiteral("title");
inline const QString wasDeleted = QStringLiteral("wasDeleted");
} // namespace event

namespace news {
inline const QString container = QStringLiteral("Items");
inline const QString id = QStringLiteral("ID");
inline const QString date = QStringLiteral("date");
inline const QString title = QStringLiteral("title");
inline const QString url = QStringLiteral("url");
inline const QString deleted = QStringLiteral("deleted");
} // namespace news

QString missing(const QString& name)
{
    return ContentNodes::missingAttribute(name, false);
}

// The persons a mail alone brought to its day go when the mail is deleted; a persons item that
// a chat or another mail brought as well stays.
void removePersonsOnlyThisMailBrought(MailElementItem* mail)
{
    store::Context* context = mail->managedObjectContext();
    for (PersonsElementItem* item : mail->persons()) {
        if (!item->chats().isEmpty() || item->mails().size() > 1)
            continue;
        Person* person = item->person();
        item->setPerson(nullptr);
        context->deleteObject(item);
        if (person && !person->isReferenced())
            context->deleteObject(person);
    }
}

} // namespace

bool MailExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error*)
{
    const QList<MailElementItem*> mails = static_cast<MailElement*>(element)->items();
    QList<store::ManagedObject*> mailFiles;
    for (MailElementItem* mail : mails)
        mailFiles.append(mail->file());
    loadFaults(mailFiles);
    for (MailElementItem* mail : mails) {
        xml::Element item = node.appendChild(itemNodeName);
        MailFile* file = mail->file();
        const QString path = file ? file->fullPath() : QString();
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            files.append(ExporterFile::withPath(path));
            item.setAttribute(ArchivePackage::fileIDAttribute, files.last().globalID());
        } else if (file) {
            log(QStringLiteral("Mail file is missing: %@"), path);
        }
        item.setAttribute(mail::deletedByUser, ArchiveFormats::stringFromFlag(mail->deletedByUser()));
        item.setAttribute(mail::from, mail->from());
        item.setAttribute(mail::internalID, mail->internalID());
        item.setAttribute(mail::subject, mail->subject());
        item.setAttribute(mail::to, mail->to());
        item.setAttribute(mail::date, ContentNodeWriter::date(mail->date()));
    }
    return true;
}

bool MailImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error)
{
    const QList<xml::Element> itemNodes = node.children(itemNodeName);
    if (itemNodes.isEmpty())
        return true;
    if (itemNodes.size() > ArchivePackage::maximumItemNodesPerElement)
        return failWith(error, QStringLiteral("Too many 'Item' elements."));
    MailElement* element = day->mailElement();
    store::Context* context = element->managedObjectContext();
    ContentLookup::ItemsByKey<MailElementItem> localMails(element->items(), [](MailElementItem* mail) { return mail->internalID(); });
    for (const xml::Element& itemNode : itemNodes) {
        ContentNodeReader reader(itemNode);
        const std::optional<QString> fileID = itemNode.attribute(ArchivePackage::fileIDAttribute);
        ImporterFile* file = fileID ? files.value(*fileID) : nullptr;
        if (fileID && !file)
            return failWith(error, foundation::format(QStringLiteral("Missing file with ID: %@"), *fileID));
        const bool deleted = reader.flag(mail::deletedByUser, missing(mail::deletedByUser));
        const QString from = reader.text(mail::from, missing(mail::from));
        const QString to = reader.text(mail::to, missing(mail::to));
        const QString internalID = reader.text(mail::internalID, missing(mail::internalID));
        const QString subject = reader.text(mail::subject, missing(mail::subject));
        const QDateTime date = reader.date(mail::date, missing(mail::date), QStringLiteral("Invalid date format."));
        if (reader.failed())
            return failWith(error, reader.failure());

        if (MailElementItem* local = localMails.find(internalID)) {
            // The archived message file is not taken: the import removes it with the day's copies.
            if (deleted && !local->deletedByUser()) {
                removePersonsOnlyThisMailBrought(local);
                local->setDeletedByUser(true);
            }
            continue;
        }
        MailElementItem* created = MailElementItem::insertWithInternalID(context, internalID);
        created->setDate(date);
        created->setDeletedByUser(deleted);
        created->setFrom(from);
        created->setTo(to);
        created->setSubject(subject);
        if (file) {
            MailFile* mailFile = MailFile::insert(context);
            mailFile->setDiary(diary());
            mailFile->setItem(created);
            foundation::Error moveError;
            if (!file->moveFileToPath(mailFile->fullPath(), &moveError))
                return failWith(error, QStringLiteral("Unable to import file."), moveError);
            created->setFile(mailFile);
        }
        created->setElement(element);
        localMails.add(internalID, created);
    }
    return true;
}

bool CalendarExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element events = node.appendChild(event::container);
    for (CalendarElementEvent* item : static_cast<CalendarElement*>(element)->events()) {
        xml::Element eventNode = events.appendChild(event::node);
        eventNode.setAttribute(event::beginDate, ContentNodeWriter::date(item->beginDate()));
        eventNode.setAttribute(event::endDate, ContentNodeWriter::date(item->endDate()));
        eventNode.setAttribute(event::changeDate, ContentNodeWriter::date(item->changeDate()));
        eventNode.setAttribute(event::calendar, item->calendar());
        eventNode.setAttribute(event::id, item->id());
        eventNode.setAttribute(event::title, item->title());
        eventNode.setAttribute(event::wasDeleted, ArchiveFormats::stringFromFlag(item->wasDeleted()));
    }
    return true;
}

bool CalendarImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(event::container);
    if (containers.isEmpty())
        return true;
    CalendarElement* element = day->calendarElement();
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> eventNodes = ContentNodes::itemNodes(containers, event::node, &failure);
    if (!eventNodes)
        return failWith(error, failure);
    ContentLookup::ItemsByKey<CalendarElementEvent> localEvents(element->events(), [](CalendarElementEvent* event) { return event->id(); });
    for (const xml::Element& eventNode : *eventNodes) {
        ContentNodeReader reader(eventNode);
        const bool deleted = reader.flag(event::wasDeleted, missing(event::wasDeleted));
        const QString title = reader.text(event::title, missing(event::title));
        const QString id = reader.text(event::id, missing(event::id));
        const QString calendar = reader.text(event::calendar, missing(event::calendar));
        const QDateTime changeDate = reader.date(event::changeDate, missing(event::changeDate), QStringLiteral("Invalid changeDate format."));
        const QDateTime beginDate = reader.date(event::beginDate, missing(event::beginDate), QStringLiteral("Invalid beginDate format."));
        const QDateTime endDate = reader.date(event::endDate, missing(event::endDate), QStringLiteral("Invalid endDate format."));
        if (reader.failed())
            return failWith(error, reader.failure());

        if (CalendarElementEvent* local = localEvents.find(id)) {
            if (deleted && !local->wasDeleted())
                local->setWasDeleted(true);
            continue;
        }
        CalendarElementEvent* created = CalendarElementEvent::insert(context);
        created->setId(id);
        created->setChangeDate(changeDate);
        created->setTitle(title);
        created->setBeginDate(beginDate);
        created->setEndDate(endDate);
        created->setImportState(0);
        created->setWasDeleted(deleted);
        created->setCalendar(calendar);
        created->setElement(element);
        localEvents.add(id, created);
    }
    return true;
}

bool NewsExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element items = node.appendChild(news::container);
    for (NewsElementItem* article : static_cast<NewsElement*>(element)->items()) {
        xml::Element item = items.appendChild(itemNodeName);
        item.setAttribute(news::id, article->internalId());
        item.setAttribute(news::date, ContentNodeWriter::date(article->date()));
        item.setAttribute(news::title, article->title());
        item.setAttribute(news::url, article->url());
        item.setAttribute(news::deleted, ArchiveFormats::stringFromFlag(article->userDeleted()));
    }
    return true;
}

bool NewsElementImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(news::container);
    if (containers.isEmpty())
        return true;
    NewsElement* element = day->newsElement();
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> itemNodes = ContentNodes::itemNodes(containers, itemNodeName, &failure);
    if (!itemNodes)
        return failWith(error, failure);
    ContentLookup::ItemsByKey<NewsElementItem> localArticles(element->items(), [](NewsElementItem* article) { return article->internalId(); });
    for (const xml::Element& itemNode : *itemNodes) {
        ContentNodeReader reader(itemNode);
        const auto missingHere = [](const QString& name) { return ContentNodes::missingAttribute(name, true); };
        const QDateTime date = reader.date(news::date, missingHere(news::date), QStringLiteral("Invalid 'date' format."));
        const QString id = reader.text(news::id, missingHere(news::id));
        const QString title = reader.text(news::title, missingHere(news::title));
        const QString url = reader.text(news::url, missingHere(news::url));
        const bool deleted = reader.flag(news::deleted, missingHere(news::deleted));
        if (reader.failed())
            return failWith(error, reader.failure());

        NewsElementItem* local = localArticles.find(id);
        NewsElementItem* article = local;
        if (!article) {
            article = NewsElementItem::insert(context);
            article->setInternalId(id);
        }
        article->setDate(date);
        article->setTitle(title);
        article->setUrl(url);
        article->setUserDeleted(deleted);
        if (!local) {
            article->setElement(element);
            localArticles.add(id, article);
        }
    }
    return true;
}
