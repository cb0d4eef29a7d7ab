#include "DiagramApplicationUsage.h"

#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/registry/ElementInfo.h"

#include <QHash>

using store::AggregateColumn;

namespace {

// The applications the user hid in the settings of the applications-usage kind.
store::Predicate hiddenApplicationsFilter()
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&ApplicationsUsageElement::staticEntityClass());
    ConfigurationNode* configuration = info ? info->configuration() : nullptr;
    const QVariant list = configuration ? configuration->value(ApplicationsHideListToFilterPredicateValueTransformer::hideListKey) : QVariant();
    ApplicationsHideListToFilterPredicateValueTransformer transformer;
    transformer.setUsePredicateFormat(true);
    return transformer.transformedValue(list);
}

} // namespace

QList<Application*> DiagramApplicationUsage::applicationsOfDiary() const
{
    QList<Application*> applications;
    for (store::ManagedObject* object : fetch(Application::staticEntityClass(), store::Predicate::withFormat(QStringLiteral("diary == %@"), diary()),
                                              QStringLiteral("'applications' error fetching applications: %@"))) {
        if (auto* application = dynamic_cast<Application*>(object))
            applications.append(application);
    }
    return applications;
}

QStringList DiagramApplicationUsage::namesOfApplications(const QList<Application*>& applications)
{
    QStringList names;
    names.reserve(applications.size());
    for (const Application* application : applications)
        names.append(application ? application->name() : QString());
    return names;
}

QList<double> DiagramApplicationUsage::usageTimesOfApplications(const QList<Application*>& applications, const QDateTime& from, const QDateTime& to) const
{
    // Days up to the end of the range's last day.
    const store::Predicate predicate = store::Predicate::conjunction(
        {store::Predicate::withFormat(QStringLiteral("activeDuration > 0 AND element.day.diary == %@ AND element.day.date >= %@ AND element.day.date < %@"),
                                      diary(), from, to.addDays(1)),
         hiddenApplicationsFilter()});
    const QList<QVariantList> rows = aggregate(ApplicationsUsageElementItem::staticEntityClass(), predicate,
                                               {AggregateColumn::groupBy(QStringLiteral("application")), AggregateColumn::sum(QStringLiteral("activeDuration"))},
                                               QStringLiteral("'usageTimesOfApplications:fromDate:toDate:' error fetching items: %@"));
    QHash<store::ObjectID, double> secondsByApplication;
    for (const QVariantList& row : rows) {
        if (const std::optional<store::ObjectID> application = store::predicates::objectIdentity(row.value(0)))
            secondsByApplication.insert(*application, aggregatevalues::number(row.value(1)).value_or(0));
    }
    QList<double> seconds;
    seconds.reserve(applications.size());
    for (const Application* application : applications)
        seconds.append(application ? secondsByApplication.value(application->objectID()) : 0.0);
    return seconds;
}
