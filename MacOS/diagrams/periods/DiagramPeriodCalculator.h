#pragma once

#include <QDateTime>

class Diagram;

// The first and last day of a diagram's period, from its period settings.
class DiagramPeriodCalculator {
public:
    // Writes both days (at 00:00 as stored), or raises for a diagram whose period cannot be
    // drawn: no period type, a span in units, missing dates, a whole diary without days.
    static void periodOfDiagram(Diagram* diagram, QDateTime* from, QDateTime* to);
};
