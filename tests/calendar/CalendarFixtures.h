#pragma once

#include "support/FileTimes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Calendar files as calendar programs write them.
namespace calendarfixtures {

inline QByteArray calendar(const QByteArray& body, const QByteArray& header = {})
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lorvendale tests//EN\r\n" + header + body + "END:VCALENDAR\r\n";
    return text;
}

// The zone of Berlin as the file defines it.
inline QByteArray berlinZone()
{
    return "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
           "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
           "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

inline QByteArray vevent(const QByteArray& uid, const QByteArray& summary, const QByteArray& times, const QByteArray& more = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20240101T120000Z\r\n" + times + "SUMMARY:" + summary + "\r\n" + more + "END:VEVENT\r\n";
}

inline QByteArray allDay(const QByteArray& uid, const QByteArray& summary, const QByteArray& first, const QByteArray& afterLast)
{
    return vevent(uid, summary, "DTSTART;VALUE=DATE:" + first + "\r\nDTEND;VALUE=DATE:" + afterLast + "\r\n");
}

inline QByteArray timed(const QByteArray& uid, const QByteArray& summary, const QByteArray& start, const QByteArray& end, const QByteArray& more = {})
{
    return vevent(uid, summary, "DTSTART:" + start + "\r\nDTEND:" + end + "\r\n", more);
}

inline bool write(const QString& path, const QByteArray& text)
{
    return testsupport::writeFile(path, text);
}

} // namespace calendarfixtures
