#pragma once

#include "DayPaths.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace store {
struct ChangeSet;
}

// The days that the comparisons of registered searches found, kept from pass to pass until a
// save changes objects of a kind a comparison looks at: after a save a pass evaluates again
// only the comparisons the save could have changed, and takes the others' days as they were.
// The worker finds and keeps; the main thread tells of each save. A comparison no pass asked
// for is forgotten when the next pass ends.
class ComparisonResults {
public:
    // The kinds of objects (entity names) whose saved changes can change the days of a
    // comparison by the key ("Text", "Date", ...); nothing for a key whose days are not kept.
    static std::optional<QStringList> dependencies(const QString& keyPath);

    // What a pass reads before it evaluates a comparison, and keeps its days under.
    quint64 stamp() const;
    std::optional<DayIDs> find(const QString& comparison, const QString& keyPath);
    void keep(const QString& comparison, const QString& keyPath, const DayIDs& days, quint64 stamp);
    // Forgets the comparisons the pass since the last call did not ask for.
    void endPass();

    // A save of the store wrote these changes.
    void noteSaved(const store::ChangeSet& changes);
    // Whatever was kept may be out of date (an index is made anew).
    void clear();

private:
    struct Kept {
        DayIDs days;
        QString keyPath;
        quint64 stamp = 0;
        bool asked = false;
    };
    bool isCurrent(const Kept& kept) const;

    mutable std::mutex m_lock;
    QHash<QString, Kept> m_kept;
    QHash<QString, quint64> m_changedAt;
    quint64 m_stamp = 0;
};
