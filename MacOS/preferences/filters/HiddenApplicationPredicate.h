#pragma once

#include "platform/objectstore/Predicate.h"

#include <QSet>
#include <QString>
#include <QVariantList>

// The applications the user hid, tested on usage items that are loaded already: an item passes
// unless the bundle identifier of its application is on the hide list. Entries without an
// identifier hide nothing, so items of applications without one always pass.
class HiddenApplicationPredicate {
public:
    // The hide list holds the "BundleID" of every entry whose "Hide" is set.
    explicit HiddenApplicationPredicate(const QVariantList& excludeList);

    const QSet<QString>& hideList() const { return m_hideList; }
    bool evaluateWithObject(const store::KeyValueSource& item) const;
    // The same as a predicate of the store, evaluated in memory.
    store::Predicate predicate() const;

    static inline const QString description = QStringLiteral("HiddenApplicationPredicate");
    static inline const QString bundleIDKeyPath = QStringLiteral("application.bundleID");

private:
    QSet<QString> m_hideList;
};
