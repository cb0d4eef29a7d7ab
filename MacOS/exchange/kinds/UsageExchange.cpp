#include "UsageExchange.h"

#include "ContentLookup.h"
#include "ContentNode.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "platform/foundation/StringFormat.h"
#include "platform/objectstore/Context.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

inline const QString usagesNodeName = QStringLiteral("Usages");
inline const QString usageNodeName = QStringLiteral("Usage");
inline const QString beginDateKey = QStringLiteral("beginDate");
inline const QString endDateKey = QStringLiteral("endDate");
inline const QString applicationsNodeName = QStringLiteral("Applications");
inline const QString applicationNodeName = QStringLiteral("Application");
inline const QString activeDurationKey = QStringLiteral("activeDuration");
inline const QString launchedDurationKey = QStringLiteral("launchedDuration");
// The usage names its application with a lower-case "d", the application itself not.
inline const QString usageBundleIdKey = QStringLiteral("bundleId");
inline const QString bundleIDKey = QStringLiteral("bundleID");
inline const QString nameKey = QStringLiteral("name");

QString missing(const QString& name)
{
    return ContentNodes::missingAttribute(name, true);
}

// The larger of two times wins; a time that is not there loses. Compared in single precision,
// as the times were measured.
bool isLonger(std::optional<qint64> imported, std::optional<qint64> local)
{
    return imported && (!local || float(*imported) > float(*local));
}

} // namespace

bool ComputerUsageExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element usages = node.appendChild(usagesNodeName);
    for (ComputerUsageElementItem* period : static_cast<ComputerUsageElement*>(element)->items()) {
        xml::Element usage = usages.appendChild(usageNodeName);
        usage.setAttribute(beginDateKey, ContentNodeWriter::date(period->beginDate()));
        usage.setAttribute(endDateKey, ContentNodeWriter::date(period->endDate()));
    }
    return true;
}

bool ComputerUsageImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(usagesNodeName);
    if (containers.isEmpty())
        return true;
    ComputerUsageElement* element = day->computerUsageElement();
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> usageNodes = ContentNodes::itemNodes(containers, usageNodeName, &failure);
    if (!usageNodes)
        return failWith(error, failure);
    QList<ComputerUsageElementItem*> periods = element->items();
    for (const xml::Element& usageNode : *usageNodes) {
        ContentNodeReader reader(usageNode);
        const QDateTime beginDate = reader.date(beginDateKey, missing(beginDateKey), QStringLiteral("Invalid date format."));
        const QDateTime endDate = reader.date(endDateKey, missing(endDateKey), QStringLiteral("Invalid date format."));
        if (reader.failed())
            return failWith(error, reader.failure());

        const bool known = std::any_of(periods.cbegin(), periods.cend(), [&](ComputerUsageElementItem* period) {
            return ContentLookup::isWithinASecond(period->beginDate(), beginDate) && ContentLookup::isWithinASecond(period->endDate(), endDate);
        });
        if (known)
            continue;
        ComputerUsageElementItem* period = ComputerUsageElementItem::insert(context);
        period->setBeginDate(beginDate);
        period->setEndDate(endDate);
        period->setElement(element);
        periods.append(period);
    }
    return true;
}

bool ApplicationExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element usages = node.appendChild(usagesNodeName);
    const QList<ApplicationsUsageElementItem*> items = static_cast<ApplicationsUsageElement*>(element)->items();
    QList<store::ManagedObject*> applicationObjects;
    for (ApplicationsUsageElementItem* item : items)
        applicationObjects.append(item->application());
    loadFaults(applicationObjects);
    keepForTheRun(applicationObjects);
    // The first application met of each identifier, in the order met.
    QList<Application*> applications;
    QSet<QString> described;
    for (ApplicationsUsageElementItem* item : items) {
        Application* application = item->application();
        const QString bundleID = application ? application->bundleID() : QString();
        xml::Element usage = usages.appendChild(usageNodeName);
        usage.setAttribute(activeDurationKey, ContentNodeWriter::integer(item->activeDuration()));
        usage.setAttribute(launchedDurationKey, ContentNodeWriter::integer(item->launchedDuration()));
        usage.setAttribute(usageBundleIdKey, bundleID);
        if (!described.contains(bundleID)) {
            described.insert(bundleID);
            applications.append(application);
        }
    }
    xml::Element applicationNodes = node.appendChild(applicationsNodeName);
    for (Application* application : applications) {
        xml::Element applicationNode = applicationNodes.appendChild(applicationNodeName);
        applicationNode.setAttribute(bundleIDKey, application ? application->bundleID() : QString());
        applicationNode.setAttribute(nameKey, application ? application->name() : QString());
    }
    return true;
}

bool ApplicationImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> applicationContainers = node.children(applicationsNodeName);
    if (applicationContainers.isEmpty())
        return true;
    store::Context* context = this->context();
    QString failure;
    const std::optional<QList<xml::Element>> applicationNodes = ContentNodes::itemNodes(applicationContainers, applicationNodeName, &failure);
    if (!applicationNodes)
        return failWith(error, failure);
    QStringList bundleIDs;
    for (const xml::Element& applicationNode : *applicationNodes)
        bundleIDs.append(applicationNode.attribute(bundleIDKey).value_or(QString()));
    bundleIDs.removeDuplicates();
    foundation::Error fetchError;
    const std::optional<QHash<QString, store::ManagedObject*>> known =
        ContentLookup::byName(context, Application::staticEntityClass(), diary(), bundleIDKey, bundleIDs, &fetchError);
    if (!known)
        return failWith(error, QStringLiteral("Unable to fetch for existing applications."), fetchError);
    QHash<QString, Application*> applications;
    applications.reserve(30);
    for (const xml::Element& applicationNode : *applicationNodes) {
        ContentNodeReader reader(applicationNode);
        const QString bundleID = reader.text(bundleIDKey, missing(bundleIDKey));
        const QString name = reader.text(nameKey, missing(nameKey));
        if (reader.failed())
            return failWith(error, reader.failure());
        if (applications.contains(bundleID))
            continue;
        auto* application = static_cast<Application*>(known->value(bundleID));
        if (!application) {
            application = Application::insert(context);
            application->setBundleID(bundleID);
            application->setName(name);
            application->setDiary(diary());
        }
        applications.insert(bundleID, application);
    }

    const QList<xml::Element> usageContainers = node.children(usagesNodeName);
    if (usageContainers.isEmpty())
        return true;
    ApplicationsUsageElement* element = day->applicationsUsageElement();
    const std::optional<QList<xml::Element>> usageNodes = ContentNodes::itemNodes(usageContainers, usageNodeName, &failure);
    if (!usageNodes)
        return failWith(error, failure);
    ContentLookup::ItemsByKey<ApplicationsUsageElementItem, Application*> localUsages(element->items(),
                                                                                       [](ApplicationsUsageElementItem* usage) { return usage->application(); });
    for (const xml::Element& usageNode : *usageNodes) {
        ContentNodeReader reader(usageNode);
        const QString bundleID = reader.text(usageBundleIdKey, missing(usageBundleIdKey));
        const std::optional<qint64> activeDuration =
            reader.integer(activeDurationKey, missing(activeDurationKey), QStringLiteral("Invalid number format for 'activeDuration'."));
        const std::optional<qint64> launchedDuration =
            reader.integer(launchedDurationKey, missing(launchedDurationKey), QStringLiteral("Invalid number format for 'launchedDuration'."));
        if (reader.failed())
            return failWith(error, reader.failure());
        Application* application = applications.value(bundleID);
        if (!application)
            return failWith(error, foundation::format(QStringLiteral("There is no application with Bundle-ID '%@'."), bundleID));

        if (ApplicationsUsageElementItem* usage = localUsages.find(application)) {
            if (isLonger(launchedDuration, usage->launchedDuration()))
                usage->setLaunchedDuration(launchedDuration);
            if (isLonger(activeDuration, usage->activeDuration()))
                usage->setActiveDuration(activeDuration);
            continue;
        }
        ApplicationsUsageElementItem* usage = ApplicationsUsageElementItem::insert(context);
        usage->setActiveDuration(activeDuration);
        usage->setLaunchedDuration(launchedDuration);
        usage->setApplication(application);
        usage->setElement(element);
        localUsages.add(application, usage);
    }
    return true;
}
