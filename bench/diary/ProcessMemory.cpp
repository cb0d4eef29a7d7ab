#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace benchdiary::ProcessMemory {
namespace {

// A line of /proc/self/status such as "VmRSS:   1234 kB".
qint64 statusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

qint64 residentKilobytes()
{
    return statusKilobytes("VmRSS");
}

qint64 peakResidentKilobytes()
{
    return statusKilobytes("VmHWM");
}

void resetPeak()
{
    // "5" resets the peak to what is held now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace benchdiary::ProcessMemory
