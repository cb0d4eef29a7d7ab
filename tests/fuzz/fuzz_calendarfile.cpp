// Feeds arbitrary bytes to the reader of calendar files: the outline read without the calendar
// library (with its nesting limit), the digests, and the occurrences of a few events in two
// windows, which hand each event to the library on its own.
#include "platform/sources/CalendarFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// Events read per input: each may take the reader's whole time limit.
constexpr int eventsRead = 3;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<sources::CalendarFile> file =
        sources::CalendarFile::fromText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), nullptr);
    if (!file)
        return 0;
    file->digests();
    const QDateTime from(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    const QList<QDateTime> ends{from.addDays(1), from.addYears(20)};
    for (qsizetype at = 0; at < std::min<qsizetype>(file->uids().size(), eventsRead); ++at) {
        for (const QDateTime& to : ends)
            file->occurrences(file->uids().at(at), from, to);
    }
    return 0;
}
