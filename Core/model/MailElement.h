#pragma once

#include "ItemsElement.h"

class MailElementItem;

// The mail messages of a day.
class MailElement : public ItemsElement {
    STORE_ENTITY(MailElement)
public:
    STORE_TO_MANY(MailElementItem, items, Items)

    // Mails are never highlighted; a search value that is no text is a programming error.
    QVariant highlightsForPredicate(const store::Predicate& predicate) override;
};
