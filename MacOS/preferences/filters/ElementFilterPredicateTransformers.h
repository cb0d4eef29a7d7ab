#pragma once

#include "platform/objectstore/Predicate.h"

#include <QVariant>

// The applications the user hid, as a filter of usage items: an item passes unless its
// application's identifier has an entry with "Hide" set. A list never written counts as one
// entry that hides the file manager ("com.apple.finder").
class ApplicationsHideListToFilterPredicateValueTransformer {
public:
    static inline const QString bundleIDKey = QStringLiteral("BundleID");
    static inline const QString hideKey = QStringLiteral("Hide");
    static inline const QString ignoreKey = QStringLiteral("Ignore");

    // The list that holds when none was written.
    static QVariantList defaultHideList();
    store::Predicate transformedValue(const QVariant& value) const;
};

// The music setting "minimumSeconds" as the filter "duration>=%@"; no filter for anything but
// a number.
class MusicMunimumDurationFilterPredicateTransformer {
public:
    store::Predicate transformedValue(const QVariant& value) const;
};
