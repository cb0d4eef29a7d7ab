#include "ElementDiagramCreator.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Predicate.h"

ElementDiagramCreator::ElementDiagramCreator() = default;

ElementDiagramCreator::ElementDiagramCreator(const DefaultDiagram& diagram)
    : m_defaultDiagram(diagram)
{
}

void ElementDiagramCreator::createDefaultDiagramsInDiary(Diary* diary)
{
    store::Context* context = diary ? diary->managedObjectContext() : nullptr;
    if (!m_defaultDiagram || !context)
        return;
    const DefaultDiagram& wanted = *m_defaultDiagram;
    // A diagram of that data, made by the user or by an earlier run, stands in for the default.
    if (ContextAdditions::fetchObjectOf<Diagram>(*context, store::Predicate::withFormat(QStringLiteral("data=%@"), wanted.data)))
        return;
    Diagram* diagram = Diagram::insert(context);
    diagram->setData(wanted.data);
    diagram->setType(wanted.type);
    diagram->setPeriodType(Diagram::PeriodWholeDiary);
    diagram->setPeriodPastUnit(std::nullopt);
    diagram->setPeriodPastUnitCount(std::nullopt);
    diagram->setPeriodStartDate(QDateTime());
    diagram->setPeriodEndDate(QDateTime());
    diagram->setSplitUnit(wanted.splitUnit);
    diagram->setTitle(QString());
    diagram->setDiary(diary);
}

TopicsDiagramCreator::TopicsDiagramCreator() : ElementDiagramCreator({Diagram::Topics, Diagram::Cloud, std::nullopt}) {}
PlacesDiagramCreator::PlacesDiagramCreator() : ElementDiagramCreator({Diagram::Places, Diagram::Cloud, std::nullopt}) {}
PersonsDiagramCreator::PersonsDiagramCreator() : ElementDiagramCreator({Diagram::Contacts, Diagram::Pie, std::nullopt}) {}
ComputerUsageDiagramCreator::ComputerUsageDiagramCreator() : ElementDiagramCreator({Diagram::ComputerUsage, Diagram::Bar, Diagram::SplitDay}) {}
FeelingDiagramCreator::FeelingDiagramCreator() : ElementDiagramCreator({Diagram::Feeling, Diagram::Bar, std::nullopt}) {}
WeatherDiagramCreator::WeatherDiagramCreator() : ElementDiagramCreator({Diagram::WeatherType, Diagram::Pie, std::nullopt}) {}
ApplicationsDiagramCreator::ApplicationsDiagramCreator() : ElementDiagramCreator({Diagram::ApplicationUsage, Diagram::Bar, std::nullopt}) {}
CalendarDiagramCreator::CalendarDiagramCreator() : ElementDiagramCreator({Diagram::Events, Diagram::Timeline, std::nullopt}) {}
ScreenCaptureDiagramCreator::ScreenCaptureDiagramCreator() : ElementDiagramCreator({Diagram::ScreenCaptures, Diagram::Flow, std::nullopt}) {}
CameraImageDiagramCreator::CameraImageDiagramCreator() : ElementDiagramCreator({Diagram::CameraImages, Diagram::Flow, std::nullopt}) {}
