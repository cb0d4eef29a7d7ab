#pragma once

#include "DiaryObject.h"

#include "platform/objectstore/Predicate.h"

class Day;

// The base of the element kinds: at most one element of a kind per day. Each kind says when
// it is empty; the element keeps that answer and announces "isEmpty" when it changes, so that
// days can drop elements that hold nothing. Kinds without a class of their own are made of
// this class.
class Element : public DiaryObject {
    STORE_ENTITY(Element)
public:
    static inline const QString isEmptyKey = QStringLiteral("isEmpty");

    STORE_TO_ONE(Day, day, setDay)

    // The cached emptiness, computed on first need.
    bool isEmpty();
    // Computes the emptiness again; observers of "isEmpty" hear of a real change only.
    void updateIsEmpty();
    // The kind's rule.
    virtual bool calculateIsEmpty();
    // Removes what the element holds, leaving the element itself.
    virtual void deleteContents();
    // The part of the element that a comparison of a search matches; nil for most kinds.
    virtual QVariant highlightsForPredicate(const store::Predicate& predicate);

    bool emptyCalculated() const { return m_emptyCalculated; }

protected:
    void awakeFromInsert() override;
    void awakeFromFetch() override;
    // The contents may be other ones after these: the emptiness follows.
    void didRevert() override;
    void toManyChanged(const store::Relationship& relationship) override;
    QVariant derivedValue(const QString& key) const override;

private:
    bool m_empty = false;
    bool m_emptyCalculated = false;
};
