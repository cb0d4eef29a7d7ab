// Writes the "History" database of a browser of Chrome's family from the input and reads it
// window by window as the websites collector reads its copy, then writes the visits into a diary.
#include "HistoryFuzzInput.h"

#include "MacOS/collectors/websites/ChromeHistoryDatabase.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    historyfuzz::initializeProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static historyfuzz::ScratchDiary diary;
    historyfuzz::Input input(data, size);
    const int pageSize = 1 + input.byte() % 7;
    // A window of the input's choosing, mostly around the visits' times.
    QDateTime from = QDateTime(QDate(2024, 3, 9), QTime(0, 0), Qt::UTC).addSecs(qint64(qint16(input.int64() & 0xffff)) * 600);
    const QDateTime to = from.addSecs(input.byte() % 8 == 0 ? input.int64() % (400LL * 86400) : 86400);
    const QString path = historyfuzz::scratchFolder() + QStringLiteral("/History");
    if (!historyfuzz::writeDatabase(path, input,
            {{"urls", {QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("url"), QStringLiteral("title"), QStringLiteral("hidden")}},
                {"visits", {QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("url"), QStringLiteral("visit_time")}}}))
        return 0;

    QList<DatabaseWebsiteVisit> read;
    // Each part ends later than it began, so the reading of the window ends.
    for (int parts = 0; parts < 20000 && from <= to; ++parts) {
        const std::optional<ChromeHistoryDatabase::Window> window = ChromeHistoryDatabase::visitsBetween(path, from, to, pageSize, nullptr, nullptr);
        if (!window)
            break;
        fuzz::require(window->visits.size() <= pageSize, "no more visits than asked for");
        for (const DatabaseWebsiteVisit& visit : window->visits) {
            fuzz::require(historyfuzz::isReadable(visit, ChromeHistoryDatabase::maximumUrlLength, ChromeHistoryDatabase::maximumTitleLength), "a readable visit");
            fuzz::require(visit.timestamp >= from && visit.timestamp <= to, "a visit inside its window");
            read.append(visit);
        }
        if (!window->cutAt)
            break;
        fuzz::require(*window->cutAt > from && *window->cutAt <= to, "a cut inside the window");
        from = *window->cutAt;
    }
    diary.write(read);
    return 0;
}
