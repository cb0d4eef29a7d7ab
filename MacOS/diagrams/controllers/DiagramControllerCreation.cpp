#include "DiagramController.h"

#include "MacOS/diagrams/periods/DiagramPeriodCalculator.h"

#include "Core/model/Diagram.h"

#include <QHash>

namespace {

QHash<qint64, DiagramController::Maker>& makers()
{
    static QHash<qint64, DiagramController::Maker> table;
    return table;
}

bool isDiagramType(qint64 type)
{
    return type >= Diagram::Cloud && type <= Diagram::Lines;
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
    if (!isDiagramType(type))
        logger.throwError(QStringLiteral("diagram type '%@' not implemented"), Diagram::stringForType(type));
    const Maker maker = makers().value(type);
    if (!maker) {
        // The concrete controllers of the diagram types join one by one.
        logger.error(QStringLiteral("no controller for diagram type '%@' in this program"), Diagram::stringForType(type));
        return nullptr;
    }
    std::unique_ptr<DiagramController> controller = maker();
    controller->setDiagram(diagram);
    controller->setPeriodFrom(from);
    controller->setPeriodTo(to);
    return controller;
}
