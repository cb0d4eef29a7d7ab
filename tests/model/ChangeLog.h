#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QStringList>

#include <vector>

namespace diarytest {

// Every announcement of some keys of an object, in order: "will <key>" and "did <key>".
class ChangeLog {
public:
    ChangeLog(const store::ManagedObject& object, const QStringList& keys)
    {
        for (const QString& key : keys) {
            m_observations.push_back(object.observe(
                key, [this](const store::Change& change) { entries.append((change.isPrior ? QStringLiteral("will ") : QStringLiteral("did ")) + change.key); },
                store::ObserveOption::Prior));
        }
    }
    QStringList entries;

private:
    std::vector<store::Observation> m_observations;
};

} // namespace diarytest
