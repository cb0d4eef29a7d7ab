#include "DiagramController.h"
#include "EmptyDiagramController.h"

#include "MacOS/diagrams/periods/DiagramPeriodCalculator.h"

#include "Core/model/Diagram.h"

#include <QHash>

namespace {

DiagramController::Maker emptyPage(bool printable)
{
    return [printable] { return std::make_unique<EmptyDiagramController>(printable); };
}

// The controller of each diagram type. A type whose own controller has not joined the program
// yet shows its title and period over an empty page, printable as its own controller will be.
QHash<qint64, DiagramController::Maker> controllersOfTheTypes()
{
    return {
        {Diagram::Cloud, emptyPage(true)},
        {Diagram::Pie, emptyPage(true)},
        {Diagram::Bar, emptyPage(true)},
        {Diagram::Timeline, emptyPage(false)},
        {Diagram::Flow, emptyPage(false)},
        {Diagram::Lines, emptyPage(true)},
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
