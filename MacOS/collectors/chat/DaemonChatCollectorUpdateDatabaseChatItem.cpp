#include "DaemonChatCollector.h"

#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/store/ContextAdditions.h"

void DaemonChatCollector::updateChatWithId(const QString& chatId, const QDateTime& startedDate, const QDateTime& updatedDate, const QString& partnerName,
                                           const QString& partnerID, Diary& diary)
{
    if (chatId.isEmpty() || !startedDate.isValid())
        return;
    const QDateTime reference = updatedDate.isValid() ? updatedDate : startedDate;
    if (!isDateAcceptable(reference))
        return;
    Day* day = diary.dayWithDate(reference);
    if (!day)
        return;
    ChatElement* element = day->chatElement();
    // Raises when the store cannot answer, which ends the poll.
    const QList<ChatElementItem*> stored = ContextAdditions::fetchObjectsOf<ChatElementItem>(*diary.managedObjectContext(),
        store::Predicate::withFormat(QStringLiteral("element=%@ AND ID=%@"), element, chatId), 1);
    if (!stored.isEmpty()) {
        ChatElementItem* item = stored.first();
        if (item->updatedDate() < reference) {
            item->setUpdatedDate(reference);
            item->setImportState(0);
        }
        return;
    }
    ChatElementItem* item = ChatElementItem::insert(diary.managedObjectContext());
    item->setID(chatId);
    item->setStartedDate(startedDate);
    item->setUpdatedDate(reference);
    item->setElement(element);
    item->setImportState(0);
    item->setPartnerID(partnerID);
    item->setPartner(partnerName);
    if (m_persons.createsPersonItems()) {
        if (PersonsElementItem* person = m_persons.personOnDay(*day, partnerName))
            item->addPersonsObject(person);
    }
    log(QStringLiteral("new chat with '%@'"), partnerName);
}
