#pragma once

class Day;
class QWidget;

// Prints a day: a printout of it goes through the print panel on the window and is disposed
// when the printing ended. False when there is no day to print.
namespace DayPrinting {

bool printDay(Day* day, QWidget* window);

} // namespace DayPrinting
