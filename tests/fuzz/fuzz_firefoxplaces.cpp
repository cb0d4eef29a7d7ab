// Writes a Firefox places database from the input and reads it page by page as the websites
// collector reads its copy of Firefox's, then writes the visits into a diary.
#include "HistoryFuzzInput.h"

#include "MacOS/collectors/websites/FirefoxPlacesDatabase.h"

#include "Core/dates/DateAdditions.h"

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
    const FirefoxVisitPosition start{input.byte() % 4 == 0 ? input.int64() : 0, input.byte() % 2 == 0 ? input.int64() : std::numeric_limits<qint64>::min()};
    const QString path = historyfuzz::scratchFolder() + QStringLiteral("/places.sqlite");
    if (!historyfuzz::writeDatabase(path, input,
            {{"moz_places", {QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("url"), QStringLiteral("title")}},
                {"moz_historyvisits", {QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("place_id"), QStringLiteral("visit_date")}}}))
        return 0;

    FirefoxPlacesDatabase places(path);
    if (!places.open() || !places.beginVisitsAfter(start))
        return 0;
    FirefoxVisitPosition position = start;
    QList<DatabaseWebsiteVisit> read;
    // Every row comes at most once, so the reading ends.
    for (int pages = 0; pages < 20000; ++pages) {
        const std::optional<FirefoxPlacesDatabase::VisitPage> page = places.nextVisits(pageSize);
        if (!page)
            break;
        fuzz::require(page->visits.size() <= pageSize, "no more visits than asked for");
        fuzz::require(page->visits.isEmpty() ? page->end >= position : page->end > position, "a page ends after the one before");
        position = page->end;
        for (const DatabaseWebsiteVisit& visit : page->visits) {
            fuzz::require(historyfuzz::isReadable(visit, FirefoxPlacesDatabase::maximumUrlLength, FirefoxPlacesDatabase::maximumTitleLength), "a readable visit");
            read.append({visit.url, DateAdditions::diaryDate(visit.timestamp), visit.title});
        }
        if (page->finished)
            break;
    }
    places.dispose();
    diary.write(read);
    return 0;
}
