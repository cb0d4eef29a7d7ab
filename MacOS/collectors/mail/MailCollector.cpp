#include "MailCollector.h"

#include "MacOS/collectors/addressbook/AddressBookHelpers.h"
#include "MacOS/collectors/addressbook/MailAddressBookHelper.h"
#include "MacOS/collectors/query/MailQuery.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include "Core/dates/DateAdditions.h"
#include "Core/elementsettings/MailConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/PersonsElementItem.h"
#include "platform/objectstore/Context.h"
#include "platform/sources/MailMessageFile.h"

MailCollector::MailCollector(QObject* parent)
    : QueryCollector(parent)
{
}

MailCollector::~MailCollector()
{
    if (m_observingOwnAddresses)
        MailAddressBookHelper::sharedInstance()->removeObserver(this);
}

void MailCollector::start()
{
    m_mailQuery = std::make_unique<MailQuery>();
    setQuery(m_mailQuery.get());
    QueryCollector::start();

    MailAddressBookHelper::sharedInstance()->addObserver(this, [this] { cacheOwnAddresses(); });
    m_observingOwnAddresses = true;
    if (ConfigurationNode* mailConfiguration = configuration())
        m_mailObservation = connect(mailConfiguration, &ConfigurationNode::valueChanged, this, [this](const QString& property) { mailConfigurationChanged(property); });

    m_persons.start();
    cacheOwnAddresses();
}

void MailCollector::stop()
{
    m_persons.stop();
    disconnect(m_mailObservation);
    if (m_observingOwnAddresses) {
        MailAddressBookHelper::sharedInstance()->removeObserver(this);
        m_observingOwnAddresses = false;
    }
    QueryCollector::stop();
    setQuery(nullptr);
    DisposeCenter::sharedCenter().disposeRef(&m_mailQuery);
}

void MailCollector::mailConfigurationChanged(const QString& property)
{
    static const QStringList ownAddressKeys{QStringLiteral("useCustomAddresses"), QStringLiteral("customAddresses"),
        MailConfigurationNode::useCustomAddressesKey, MailConfigurationNode::customAddressesKey};
    if (ownAddressKeys.contains(property))
        cacheOwnAddresses();
}

void MailCollector::cacheOwnAddresses()
{
    const auto* mailConfiguration = qobject_cast<const MailConfigurationNode*>(configuration());
    if (mailConfiguration && mailConfiguration->useCustomAddresses())
        m_ownAddresses = mailConfiguration->customAddresses();
    else
        m_ownAddresses = MailAddressBookHelper::sharedInstance()->ownEmailAddresses();
}

std::optional<MailElementItem*> MailCollector::existingItem(store::Context& context, const QString& messageId)
{
    if (!m_fetchExistingItemRequest) {
        m_fetchExistingItemRequest.emplace();
        m_fetchExistingItemRequest->entity = MailElementItem::entityDescription(&context);
        m_fetchExistingItemRequest->fetchLimit = 1;
    }
    m_fetchExistingItemRequest->predicate = store::Predicate::withFormat(QStringLiteral("internalID=%@"), messageId);
    foundation::Error fetchError;
    const std::optional<QList<store::ManagedObject*>> found = context.execute(*m_fetchExistingItemRequest, &fetchError);
    if (!found) {
        log(QStringLiteral("error fetching existing mail item: %@"), fetchError);
        return std::nullopt;
    }
    return found->isEmpty() ? nullptr : static_cast<MailElementItem*>(found->first());
}

bool MailCollector::insertItems(const QVariantList& items, Diary& diary)
{
    store::Context& context = *diary.managedObjectContext();
    DayCache days;
    QList<PersonsElementItem*> personsOfJunk;
    QList<FoundMail> newMails;
    const sources::AddressBook* book = MailAddressBookHelper::sharedInstance()->book();
    for (const QVariant& value : items) {
        FoundMail mail = FoundMail::fromItem(value.toMap());
        mail.nameKnownAddresses([book](const QString& address) { return AddressBookHelpers::personNameForEmailAddress(book, address); });
        if (!isDateAcceptable(mail.date))
            continue;
        const QDateTime dayDate = DateAdditions::dateWithZeroTime(mail.date);
        if (!days.contains(dayDate)) {
            Day* day = diary.dayWithDate(mail.date);
            days.insert(dayDate, {day, day ? day->mailElement() : nullptr});
        }
        const std::optional<MailElementItem*> existing = existingItem(context, mail.messageId);
        if (!existing)
            return false; // nothing of the batch counts as stored
        if (*existing) {
            // A copy of a message this batch has taken out already.
            if ((*existing)->isDeleted())
                continue;
            if (mail.isJunk()) {
                personsOfJunk.append((*existing)->persons());
                log(QStringLiteral("deleting spam mail with subject '%@'"), (*existing)->subject());
                context.deleteObject(*existing);
            }
            continue;
        }
        if (mail.isJunk())
            continue;
        const auto known = std::find_if(newMails.begin(), newMails.end(), [&](const FoundMail& other) { return other.messageId == mail.messageId; });
        if (known != newMails.end())
            *known = mail;
        else
            newMails.append(mail);
    }

    if (!personsOfJunk.isEmpty()) {
        context.processPendingChanges();
        for (PersonsElementItem* person : personsOfJunk)
            person->deleteIfUnreferencedIncludingPerson(true);
    }

    for (const FoundMail& mail : newMails) {
        const DayOfMail dayOfMail = days.value(DateAdditions::dateWithZeroTime(mail.date));
        if (!dayOfMail.day) {
            log(QStringLiteral("unable to get day after caching for date: %@"), mail.date);
            continue;
        }
        if (!dayOfMail.element) {
            log(QStringLiteral("unable to get mail element after caching for date: %@"), mail.date);
            continue;
        }
        storeNewMail(mail, dayOfMail, diary);
    }
    return true;
}

void MailCollector::storeNewMail(const FoundMail& mail, const DayOfMail& dayOfMail, Diary& diary)
{
    store::Context* context = diary.managedObjectContext();
    MailElementItem* item = MailElementItem::insertWithInternalID(context, mail.messageId);
    item->setSubject(mail.subject);
    item->setDate(mail.date);
    if (mail.spam)
        item->setDeletedByUser(*mail.spam);
    item->setFrom(mail.senders.join(QStringLiteral(", ")));
    item->setTo(mail.recipients.join(QStringLiteral(", ")));
    item->setElement(dayOfMail.element);

    // Messages of every source are kept in the one frame that the search reads.
    MailFile* file = MailFile::insert(context);
    file->setDiary(&diary);
    QString why;
    if (const std::optional<QByteArray> message = sources::MailMessageFile::readFramed(mail.path, &why))
        file->copyData(*message);
    else
        error(QStringLiteral("unable to copy the message file '%@': %@"), mail.path, why);
    file->setItem(item);

    if (m_persons.createsPersonItems() && !m_ownAddresses.isEmpty())
        addPersons(item, mail, dayOfMail.day);
    log(QStringLiteral("new mail: %@"), mail.subject);
}

void MailCollector::addPersons(MailElementItem* item, const FoundMail& mail, Day* day)
{
    for (const QString& person : mail.correspondents(m_ownAddresses)) {
        if (PersonsElementItem* personItem = m_persons.personOnDay(*day, person))
            item->addPersonsObject(personItem);
    }
}
