#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class Diagram;

// One diagram with its computed period (whole days, both included) and the range its data
// really covers. Once the controller has started building what it shows, the diagram, the
// period and the printing mode are frozen: setting them raises. Main thread only.
class DiagramController : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    explicit DiagramController(QObject* parent = nullptr);
    ~DiagramController() override;

    Diagram* diagram() const { return m_diagram; }
    void setDiagram(Diagram* diagram);
    QDateTime periodFrom() const { return m_periodFrom; }
    // Keeps the date's day at 00:00.
    void setPeriodFrom(const QDateTime& date);
    QDateTime periodTo() const { return m_periodTo; }
    void setPeriodTo(const QDateTime& date);
    bool printing() const { return m_printing; }
    void setPrinting(bool printing);

    // The period's bounds while unset.
    QDateTime dataFrom() const;
    void setDataFrom(const QDateTime& date) { m_dataFrom = date; }
    QDateTime dataTo() const;
    void setDataTo(const QDateTime& date) { m_dataTo = date; }

    virtual bool isPrintable() const;
    Q_INVOKABLE virtual void dispose();

    // The controller of the diagram's type, with the diagram and its period set; none, after
    // logging, when no period can be computed. Raises for a type that is no diagram type, and
    // passes on what the period calculation raises.
    static std::unique_ptr<DiagramController> controllerForDiagram(Diagram* diagram);

    // How the concrete controller of a diagram type is made. Registering one puts it in the
    // place of the type's own (tests put theirs there).
    using Maker = std::function<std::unique_ptr<DiagramController>()>;
    static void registerControllerMaker(qint64 type, Maker maker);

protected:
    bool isCreated() const { return m_created; }
    void markCreated() { m_created = true; }

private:
    void raiseWhenCreated(const char* what) const;

    Diagram* m_diagram = nullptr;
    QDateTime m_periodFrom;
    QDateTime m_periodTo;
    bool m_created = false;
    bool m_printing = false;
    QDateTime m_dataFrom;
    QDateTime m_dataTo;
};
