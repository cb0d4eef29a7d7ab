#include "PredicateSearch.h"

#include "Core/logging/ErrorAdditions.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

namespace {

const QString predicateKey = QStringLiteral("predicate");
const QString titleKey = QStringLiteral("title");

} // namespace

STORE_DEFINE_ENTITY(PredicateSearch, Search)

void PredicateSearch::setPredicate(const QString& predicate)
{
    setAttributeValue(predicateKey, predicate);
    setIsDirty(true);
    foundation::NotificationCenter::defaultCenter().post(filterUpdatedNotificationName, static_cast<Search*>(this));
}

void PredicateSearch::setPredicate(const store::Predicate& predicate)
{
    setPredicate(predicate.isNull() ? QString() : predicate.predicateFormat());
}

std::optional<store::Predicate> PredicateSearch::parsedPredicate(foundation::Error* error) const
{
    QString reason;
    std::optional<store::Predicate> parsed = store::Predicate::tryParse(predicate(), {}, &reason);
    if (!parsed) {
        ErrorAdditions::deliver(
            ErrorAdditions::errorWithDescription(foundation::format(QStringLiteral("unable to parse the search filter '%@': %@"), predicate(), reason)),
            error, *this);
    }
    return parsed;
}

void PredicateSearch::setTitle(const QString& title)
{
    setValueAnnouncing(titleKey, toVariant(title), {displayTitleKey});
}

QString PredicateSearch::displayTitle() const
{
    return title();
}
