#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/Neighbours.h"

#include <QObject>

#include <optional>

class Diary;

// Knows the one diagram a new diary starts with for an element kind, and adds it unless the
// diary holds a diagram of that data already, whatever its type. The element-kind table names
// each kind's creator; this base class adds nothing.
class ElementDiagramCreator : public QObject, public DefaultDiagramCreating, public LoggingAdditions {
    Q_OBJECT
public:
    Q_INVOKABLE ElementDiagramCreator();

    // Inserts the kind's diagram into the diary's context, without saving.
    void createDefaultDiagramsInDiary(Diary* diary) override;

    // The kind's diagram: over the whole diary, untitled, split only where a unit is given.
    struct DefaultDiagram {
        qint64 data = 0;
        qint64 type = 0;
        std::optional<qint64> splitUnit;
    };
    const std::optional<DefaultDiagram>& defaultDiagram() const { return m_defaultDiagram; }

protected:
    explicit ElementDiagramCreator(const DefaultDiagram& diagram);

private:
    std::optional<DefaultDiagram> m_defaultDiagram;
};

class TopicsDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE TopicsDiagramCreator();
};

class PlacesDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE PlacesDiagramCreator();
};

class PersonsDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE PersonsDiagramCreator();
};

class ComputerUsageDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE ComputerUsageDiagramCreator();
};

class FeelingDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE FeelingDiagramCreator();
};

class WeatherDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE WeatherDiagramCreator();
};

class ApplicationsDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE ApplicationsDiagramCreator();
};

class CalendarDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE CalendarDiagramCreator();
};

class ScreenCaptureDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE ScreenCaptureDiagramCreator();
};

class CameraImageDiagramCreator : public ElementDiagramCreator {
    Q_OBJECT
public:
    Q_INVOKABLE CameraImageDiagramCreator();
};
