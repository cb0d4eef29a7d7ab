#pragma once

#include "DiaryObject.h"

class ChatElementItem;
class MailElementItem;
class Person;
class PersonsElement;

// One person on a day, with the mails and chats of the day that brought the person there.
class PersonsElementItem : public DiaryObject {
    STORE_ENTITY(PersonsElementItem)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_TO_ONE(Person, person, setPerson)
    STORE_TO_MANY(MailElementItem, mails, Mails)
    STORE_TO_MANY(ChatElementItem, chats, Chats)
    STORE_TO_ONE(PersonsElement, element, setElement)

    // Deletes the item when no mail and no chat refers to it, and with the flag also its person
    // when no other item refers to that. False when the item stays.
    bool deleteIfUnreferencedIncludingPerson(bool includingPerson);
};
