#pragma once

#include "platform/objectstore/Predicate.h"

#include <QStringList>
#include <QVariant>

// The applications the user hid, as a filter of usage items: an item passes unless its
// application's identifier has an entry with "Hide" set. A list never written counts as one
// entry that hides the file manager ("com.apple.finder"). By default the filter tests items
// that are loaded already; in predicate format it is a comparison per hidden application, which
// fetches can hand to the store.
class ApplicationsHideListToFilterPredicateValueTransformer {
public:
    // The setting of the applications-usage kind that holds the list.
    static inline const QString hideListKey = QStringLiteral("ExcludedApplicationsV3");
    static inline const QString bundleIDKey = QStringLiteral("BundleID");
    static inline const QString hideKey = QStringLiteral("Hide");
    static inline const QString ignoreKey = QStringLiteral("Ignore");

    // The list that holds when none was written.
    static QVariantList defaultHideList();
    // The identifiers of the entries that hide, in the list's order; entries without one hide
    // nothing.
    static QStringList hiddenBundleIDs(const QVariantList& list);

    bool usePredicateFormat() const { return m_usePredicateFormat; }
    void setUsePredicateFormat(bool use) { m_usePredicateFormat = use; }

    // The list, nil for the default one, as the filter: a HiddenApplicationPredicate, or in
    // predicate format " application.bundleID!=%@ " for each hidden identifier, joined by
    // " AND " (the predicate that is always true when nothing is hidden).
    store::Predicate transformedValue(const QVariant& value) const;

private:
    bool m_usePredicateFormat = false;
};

// The music setting "minimumSeconds" as the filter "duration>=%@"; no filter for anything but
// a number.
class MusicMunimumDurationFilterPredicateTransformer {
public:
    store::Predicate transformedValue(const QVariant& value) const;
};
