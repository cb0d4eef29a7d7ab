#pragma once

#include "Search.h"

#include "platform/foundation/Error.h"

#include <optional>

// A saved search whose filter is a predicate, kept as its text in the predicate syntax.
class PredicateSearch : public Search {
    STORE_ENTITY(PredicateSearch)
public:
    STORE_ATTRIBUTE_GETTER(QString, predicate)
    // Stores the text, marks the search for a new evaluation and posts that its filter changed.
    void setPredicate(const QString& predicate);
    // The same with the predicate's own text.
    void setPredicate(const store::Predicate& predicate);
    // The stored text parsed; "no predicate" for blank text, nothing (with the error) for text
    // that does not parse.
    std::optional<store::Predicate> parsedPredicate(foundation::Error* error = nullptr) const;

    STORE_ATTRIBUTE_GETTER(QString, title)
    // Announces "displayTitle" around the change of "title".
    void setTitle(const QString& title);

    QString displayTitle() const override;
};
