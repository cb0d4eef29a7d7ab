#include "DiagramDiary.h"

#include <QBuffer>
#include <QImage>

#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/CameraImageFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/ScreenCaptureFile.h"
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

NewsElementItem* DiagramDiary::news(const QDateTime& filedUnder, const QDateTime& date, const QString& title, bool userDeleted)
{
    auto* item = NewsElementItem::insert(&context());
    item->setTitle(title);
    item->setDate(date);
    item->setUrl(QStringLiteral("https://news.example/") + title);
    item->setUserDeleted(userDeleted);
    item->setElement(day(filedUnder)->newsElement());
    return item;
}

CalendarElementEvent* DiagramDiary::event(const QDateTime& filedUnder, const QDateTime& begin, const QDateTime& end, const QString& title, bool wasDeleted)
{
    auto* event = CalendarElementEvent::insert(&context());
    event->setTitle(title);
    event->setBeginDate(begin);
    event->setEndDate(end);
    event->setWasDeleted(wasDeleted);
    event->setElement(day(filedUnder)->calendarElement());
    return event;
}

namespace {

template <class Item, class PictureFile>
Item* pictureItem(store::Context& context, Diary* diary, qint64 index, const QImage& image)
{
    auto* item = Item::insert(&context);
    item->setIndex(index);
    auto* file = PictureFile::insert(&context);
    file->setDiary(diary);
    file->setExtension(QStringLiteral("png"));
    item->setFile(file);
    if (!image.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        file->copyData(bytes);
    }
    return item;
}

} // namespace

store::ManagedObject* DiagramDiary::picture(qint64 data, const QDateTime& date, qint64 index, const QImage& image)
{
    switch (data) {
    case Diagram::ScreenCaptures: {
        auto* item = pictureItem<ScreenCaptureElementItem, ScreenCaptureFile>(context(), diary(), index, image);
        item->setElement(day(date)->screenCaptureElement());
        return item;
    }
    case Diagram::Pictures: {
        auto* item = pictureItem<PhotoElementItem, PhotoFile>(context(), diary(), index, image);
        item->setElement(day(date)->photoElement());
        return item;
    }
    default: {
        auto* item = pictureItem<CameraImageElementItem, CameraImageFile>(context(), diary(), index, image);
        item->setElement(day(date)->cameraImageElement());
        return item;
    }
    }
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
