#include "UndoController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/ElementFileRemoval.h"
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

// Mails change between two saves: pending changes of others are saved first, so that a change
// that fails or cannot be saved is rolled back alone.
bool UndoController::changeMailsBetweenSaves(const std::function<void()>& change, const QString& saveFailure, const QString& exceptionFormat)
{
    if (!savePendingChanges(QStringLiteral("unable to save before deleting emails")))
        return false;
    store::Context& store = context();
    try {
        change();
        if (ContextAdditions::save(store))
            return true;
        error(saveFailure);
    } catch (const foundation::Exception& exception) {
        error(exceptionFormat, exception);
    }
    ElementFileRemoval::rollBack(store);
    return false;
}

bool UndoController::deleteEmails(const QList<MailElementItem*>& items, UndoControllerDelegate* delegate)
{
    info(QStringLiteral("deleting emails ..."));
    QList<MailRecord> records;
    const auto markDeleted = [&] {
        QList<PersonsElementItem*> unlinked;
        for (qsizetype i = 0; i < items.size(); ++i) {
            records.append(markMailDeleted(items.at(i), unlinked));
            if (delegate)
                delegate->deleteEmailProgress(*this, float(i + 1) / float(items.size()));
        }
        if (unlinked.isEmpty())
            return;
        // Persons that came onto the day with these mails alone go with them.
        context().processPendingChanges();
        for (PersonsElementItem* personItem : unlinked)
            personItem->deleteIfUnreferencedIncludingPerson(true);
    };
    if (!changeMailsBetweenSaves(markDeleted, QStringLiteral("delete emails failed"), QStringLiteral("error deleting email: %@")))
        return false;
    registerUndo(LocalizationAdditions::localizedStringForKey(QStringLiteral("DeleteUndoTitle"), QStringLiteral("MailsUndoController")),
                 [records](UndoController& controller) { controller.undeleteEmails(records); });
    return true;
}

// The mail item stays, marked, so that the collector does not bring the mail back; its persons
// are unlinked and its message file deleted, both kept in the record.
MailRecord UndoController::markMailDeleted(MailElementItem* mail, QList<PersonsElementItem*>& unlinked)
{
    MailRecord record;
    const QList<PersonsElementItem*> persons = mail->persons();
    for (PersonsElementItem* personItem : persons) {
        if (const Person* person = personItem->person())
            record.contacts.append(person->name());
        if (!unlinked.contains(personItem))
            unlinked.append(personItem);
    }
    mail->setDeletedByUser(true);
    mail->removePersons(persons);
    if (MailFile* file = mail->file()) {
        const QByteArray data = file->readData();
        if (!data.isNull())
            record.data = data;
        mail->setFile(nullptr);
        context().deleteObject(file);
    }
    record.date = dayDateOf(mail);
    record.internalID = mail->internalID();
    return record;
}

bool UndoController::undeleteEmails(const QList<MailRecord>& records)
{
    info(QStringLiteral("undeleting email ..."));
    QList<MailElementItem*> restored;
    const auto restore = [&] {
        for (const MailRecord& record : records) {
            if (MailElementItem* mail = restoreMail(record))
                restored.append(mail);
        }
    };
    if (!changeMailsBetweenSaves(restore, QStringLiteral("undelete emails failed"), QStringLiteral("error undeleting email: %@")))
        return false;
    QList<QUrl> addresses;
    for (MailElementItem* mail : restored)
        addresses.append(ManagedObjectAdditions::objectUrl(*mail));
    registerUndo([addresses](UndoController& controller) { controller.deleteEmails(controller.mailItemsAt(addresses)); });
    return true;
}

MailElementItem* UndoController::restoreMail(const MailRecord& record)
{
    Element* element = elementAtDate(record.date, MailElement::staticEntityClass(), Day::Creation::OnlyIfExists);
    auto* mail = static_cast<MailElementItem*>(itemInElement(MailElementItem::staticEntityClass(), QStringLiteral("internalID"), record.internalID, element));
    if (!mail) {
        log(QStringLiteral("unable to find mail item to restore"));
        return nullptr;
    }
    mail->setDeletedByUser(false);
    if (record.data)
        restoreMessageOfMail(mail, *record.data);
    restorePersonsOfMail(mail, element->day(), record.contacts);
    return mail;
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
