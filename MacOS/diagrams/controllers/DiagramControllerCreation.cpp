#include "CloudDiagramController.h"
#include "CoverFlowDiagramController.h"
#include "DiagramController.h"
#include "PieDiagramController.h"
#include "TimelineDiagramController.h"

#include "MacOS/diagrams/axes/AxesDiagramController.h"

#include "MacOS/diagrams/periods/DiagramPeriodCalculator.h"

#include "Core/model/Diagram.h"

#include <QHash>

namespace {

template <class Controller>
DiagramController::Maker made()
{
    return [] { return std::make_unique<Controller>(); };
}

// The controller of each diagram type.
QHash<qint64, DiagramController::Maker> controllersOfTheTypes()
{
    return {
        {Diagram::Cloud, made<CloudDiagramController>()},
        {Diagram::Pie, made<PieDiagramController>()},
        {Diagram::Bar, made<AxesDiagramController>()},
        {Diagram::Timeline, made<TimelineDiagramController>()},
        {Diagram::Flow, made<CoverFlowDiagramController>()},
        {Diagram::Lines, made<AxesDiagramController>()},
    };
}

QHash<qint64, DiagramController::Maker>& makers()
{
    static QHash<qint64, DiagramController::Maker> table = controllersOfTheTypes();
    return table;
}

} // namespace

void DiagramController::registerControllerMaker(qint64 type, Maker maker)
{
    makers().insert(type, std::move(maker));
}

std::unique_ptr<DiagramController> DiagramController::controllerForDiagram(Diagram* diagram)
{
    const ClassLogger logger(QStringLiteral("DiagramController"));
    QDateTime from;
    QDateTime to;
    DiagramPeriodCalculator::periodOfDiagram(diagram, &from, &to);
    if (!from.isValid() || !to.isValid()) {
        logger.error(QStringLiteral("unable to get from and to range"));
        return nullptr;
    }
    const qint64 type = diagram->type().value_or(-1);
    const Maker maker = makers().value(type);
    if (!maker)
        logger.throwError(QStringLiteral("diagram type '%@' not implemented"), Diagram::stringForType(type));
    std::unique_ptr<DiagramController> controller = maker();
    controller->setDiagram(diagram);
    controller->setPeriodFrom(from);
    controller->setPeriodTo(to);
    return controller;
}
