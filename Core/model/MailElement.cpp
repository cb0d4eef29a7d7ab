#include "MailElement.h"

#include "SearchHighlighting.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(MailElement, Element)

QVariant MailElement::highlightsForPredicate(const store::Predicate& predicate)
{
    SearchHighlighting::containsSearchText(*this, predicate, {QStringLiteral("Emails"), QStringLiteral("Page")});
    return {};
}
