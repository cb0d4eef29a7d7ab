#pragma once

#include "DiagramQuery.h"

#include <QStringList>

class Application;

// How long the diary's applications were in front on the days of a range; applications the
// user hid count no time.
class DiagramApplicationUsage : public DiagramQuery {
public:
    using DiagramQuery::DiagramQuery;

    // Every application of the diagram's diary, in no particular order.
    QList<Application*> applicationsOfDiary() const;
    // The names of the applications, in their order.
    static QStringList namesOfApplications(const QList<Application*>& applications);
    // Each application's seconds in front over the range, in the given order; 0 without any.
    QList<double> usageTimesOfApplications(const QList<Application*>& applications, const QDateTime& from, const QDateTime& to) const;
};
