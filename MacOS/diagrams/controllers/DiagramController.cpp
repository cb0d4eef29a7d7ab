#include "DiagramController.h"

#include "Core/dates/DateAdditions.h"

DiagramController::DiagramController(QObject* parent) : QObject(parent)
{
}

DiagramController::~DiagramController() = default;

void DiagramController::raiseWhenCreated(const char* what) const
{
    if (m_created)
        throwError(QStringLiteral("unable to reset %@ because the layer is already created"), QString::fromLatin1(what));
}

void DiagramController::setDiagram(Diagram* diagram)
{
    raiseWhenCreated("diagram object");
    m_diagram = diagram;
}

void DiagramController::setPeriodFrom(const QDateTime& date)
{
    raiseWhenCreated("periodFrom");
    m_periodFrom = DateAdditions::dateWithZeroTime(date);
}

void DiagramController::setPeriodTo(const QDateTime& date)
{
    raiseWhenCreated("periodTo");
    m_periodTo = DateAdditions::dateWithZeroTime(date);
}

void DiagramController::setPrinting(bool printing)
{
    raiseWhenCreated("printing");
    m_printing = printing;
}

QDateTime DiagramController::dataFrom() const
{
    return m_dataFrom.isValid() ? m_dataFrom : m_periodFrom;
}

QDateTime DiagramController::dataTo() const
{
    return m_dataTo.isValid() ? m_dataTo : m_periodTo;
}

bool DiagramController::isPrintable() const
{
    return false;
}

void DiagramController::dispose()
{
}
