#include "UndoController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/store/ContextAdditions.h"

namespace {

// Where a person whom an undone mail deletion brings back onto the day goes: after the others.
constexpr qint64 restoredPersonIndex = 9999;

} // namespace

bool UndoController::deleteEmails(const QList<MailElementItem*>& items, UndoControllerDelegate* delegate)
{
    info(QStringLiteral("deleting emails ..."));
    store::Context& store = context();
    if (!ContextAdditions::save(store)) {
        error(QStringLiteral("unable to save before deleting emails"));
        return false;
    }
    try {
        QList<MailRecord> records;
        QList<PersonsElementItem*> personsItems;
        const qsizetype count = items.size();
        for (qsizetype i = 0; i < count; ++i) {
            MailElementItem* mail = items.at(i);
            MailRecord record;
            const QList<PersonsElementItem*> persons = mail->persons();
            for (PersonsElementItem* personItem : persons) {
                if (const Person* person = personItem->person())
                    record.contacts.append(person->name());
                if (!personsItems.contains(personItem))
                    personsItems.append(personItem);
            }
            mail->setDeletedByUser(true);
            mail->removePersons(persons);
            if (MailFile* file = mail->file()) {
                const QByteArray data = file->readData();
                if (!data.isNull())
                    record.data = data;
                mail->setFile(nullptr);
                store.deleteObject(file);
            }
            record.date = dayDateOf(mail);
            record.internalID = mail->internalID();
            records.append(record);
            if (delegate)
                delegate->deleteEmailProgress(*this, float(i + 1) / float(count));
        }
        if (!personsItems.isEmpty()) {
            store.processPendingChanges();
            for (PersonsElementItem* personItem : personsItems)
                personItem->deleteIfUnreferencedIncludingPerson(true);
        }
        if (!ContextAdditions::save(store)) {
            error(QStringLiteral("delete emails failed"));
            store.rollback();
            return false;
        }
        registerUndo(LocalizationAdditions::localizedStringForKey(QStringLiteral("DeleteUndoTitle"), QStringLiteral("MailsUndoController")),
                     [records](UndoController& controller) { controller.undeleteEmails(records); });
        return true;
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error deleting email: %@"), exception);
        store.rollback();
        return false;
    }
}

bool UndoController::undeleteEmails(const QList<MailRecord>& records)
{
    info(QStringLiteral("undeleting email ..."));
    store::Context& store = context();
    if (!ContextAdditions::save(store)) {
        error(QStringLiteral("unable to save before deleting emails"));
        return false;
    }
    try {
        QList<MailElementItem*> restored;
        for (const MailRecord& record : records) {
            Element* element = elementAtDate(record.date, MailElement::staticEntityClass(), Day::Creation::OnlyIfExists);
            auto* mail = static_cast<MailElementItem*>(itemInElement(MailElementItem::staticEntityClass(), QStringLiteral("internalID"), record.internalID, element));
            if (!mail) {
                log(QStringLiteral("unable to find mail item to restore"));
                continue;
            }
            mail->setDeletedByUser(false);
            if (record.data)
                restoreMessageOfMail(mail, *record.data);
            restorePersonsOfMail(mail, element->day(), record.contacts);
            restored.append(mail);
        }
        if (!ContextAdditions::save(store)) {
            error(QStringLiteral("undelete emails failed"));
            store.rollback();
            return false;
        }
        QList<QUrl> addresses;
        for (MailElementItem* mail : restored)
            addresses.append(ManagedObjectAdditions::objectUrl(*mail));
        registerUndo([addresses](UndoController& controller) { controller.deleteEmails(controller.mailItemsAt(addresses)); });
        return true;
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error undeleting email: %@"), exception);
        store.rollback();
        return false;
    }
}

// A message that cannot be written back leaves the mail without a file rather than with an
// empty one.
void UndoController::restoreMessageOfMail(MailElementItem* mail, const QByteArray& data)
{
    MailFile* file = MailFile::insert(&context());
    file->setDiary(m_diary);
    file->setItem(mail);
    if (!file->copyData(data)) {
        error(QStringLiteral("unable to restore the message of mail '%@'"), mail->internalID());
        mail->setFile(nullptr);
        context().deleteObject(file);
    }
}

void UndoController::restorePersonsOfMail(MailElementItem* mail, Day* day, const QStringList& contacts)
{
    if (contacts.isEmpty() || !day)
        return;
    PersonsElement* persons = day->personsElement();
    for (const QString& name : contacts) {
        NamedRecord* person = NamedRecord::recordNamed(Person::staticEntityClass(), m_diary, name);
        auto* personItem = static_cast<PersonsElementItem*>(person ? persons->itemForRecord(person) : nullptr);
        if (!personItem) {
            personItem = static_cast<PersonsElementItem*>(persons->addRecordNamed(name));
            if (!personItem)
                continue;
            personItem->setIndex(restoredPersonIndex);
        }
        personItem->addMailsObject(mail);
    }
}

// The restored mails, as far as they still exist.
QList<MailElementItem*> UndoController::mailItemsAt(const QList<QUrl>& addresses)
{
    QList<MailElementItem*> items;
    for (const QUrl& address : addresses) {
        if (auto* mail = dynamic_cast<MailElementItem*>(ContextAdditions::objectWithURI(context(), address)); mail && !mail->isDeleted())
            items.append(mail);
    }
    return items;
}
