#include "DiagramDiary.h"

#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diagram.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/TopicElement.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"

namespace diagramtest {

DiagramDiary::DiagramDiary()
    : m_fixture(std::make_unique<diarytest::DiaryFixture>())
{
}

Day* DiagramDiary::day(const QDateTime& date)
{
    return diary()->dayWithDate(date);
}

void DiagramDiary::feeling(const QDateTime& date, std::optional<qint64> value)
{
    day(date)->feelingElement()->setValue(value);
}

void DiagramDiary::weather(const QDateTime& date, qint64 type, std::optional<qint64> maxTemp)
{
    WeatherElement* weather = day(date)->weatherElement();
    weather->setType(type);
    weather->setMaxTemp(maxTemp);
    weather->setMinTemp(maxTemp ? std::optional<qint64>(*maxTemp - 5) : std::nullopt);
}

void DiagramDiary::computerUsage(const QDateTime& begin, const QDateTime& end)
{
    auto* item = ComputerUsageElementItem::insert(&context());
    item->setBeginDate(begin);
    item->setEndDate(end);
    item->setElement(day(begin)->computerUsageElement());
}

Application* DiagramDiary::application(const QString& bundleID)
{
    return Application::applicationWithBundleID(diary(), bundleID, bundleID.section(QLatin1Char('.'), -1));
}

void DiagramDiary::applicationUsage(const QDateTime& date, const QString& bundleID, qint64 activeSeconds)
{
    auto* item = ApplicationsUsageElementItem::insert(&context());
    item->setApplication(application(bundleID));
    item->setActiveDuration(activeSeconds);
    item->setLaunchedDuration(activeSeconds);
    item->setElement(day(date)->applicationsUsageElement());
}

void DiagramDiary::topics(const QDateTime& date, const QStringList& names)
{
    for (const QString& name : names)
        day(date)->topicElement()->addRecordNamed(name);
}

void DiagramDiary::places(const QDateTime& date, const QStringList& names)
{
    for (const QString& name : names)
        day(date)->placesElement()->addRecordNamed(name);
}

void DiagramDiary::persons(const QDateTime& date, const QStringList& names)
{
    for (const QString& name : names)
        day(date)->personsElement()->addRecordNamed(name);
}

Diagram* DiagramDiary::diagram(qint64 type, qint64 data, const QDateTime& from, const QDateTime& to, std::optional<qint64> splitUnit)
{
    Diagram* diagram = Diagram::insert(&context());
    diagram->setDiary(diary());
    diagram->setType(type);
    diagram->setData(data);
    diagram->setPeriodType(Diagram::PeriodCustomRange);
    diagram->setPeriodStartDate(from);
    diagram->setPeriodEndDate(to);
    diagram->setSplitUnit(splitUnit);
    return diagram;
}

Diagram* DiagramDiary::wholeDiaryDiagram(qint64 type, qint64 data, std::optional<qint64> splitUnit)
{
    Diagram* whole = diagram(type, data, {}, {}, splitUnit);
    whole->setPeriodType(Diagram::PeriodWholeDiary);
    return whole;
}

void DiagramDiary::setHideList(const QVariant& list)
{
    ElementInfo::elementInfoForElementClass(&ApplicationsUsageElement::staticEntityClass())
        ->configuration()
        ->setValue(list, ApplicationsHideListToFilterPredicateValueTransformer::hideListKey);
}

} // namespace diagramtest
