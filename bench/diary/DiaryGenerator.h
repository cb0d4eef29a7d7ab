#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>

namespace benchdiary {

// What a generated diary holds, by kind ("mails", "pages", ...).
using DiaryCounts = QMap<QString, qint64>;

// Fills a diary store with years of generated days through the diary's own classes, as the
// collectors and the day page write them: each day one saved transaction with a text entry of
// a few paragraphs, 5-15 mails with their message files, 20-60 visited pages, news, calendar
// events, chats, songs, application and computer usage, weather, a feeling, and topics, places
// and persons from shared pools; a few photos, camera pictures and screen captures each week.
// The same seed and options always give the same diary.
class DiaryGenerator {
public:
    struct Options {
        int years = 10;
        QDate firstDay = QDate(2010, 1, 1);
        std::uint64_t seed = 1;
    };
    struct Progress {
        int year = 0;
        int dayOfYear = 0;
        int daysInYear = 0;
        qint64 yearMilliseconds = 0;
        bool yearDone = false;
    };
    using ProgressHandler = std::function<void(const Progress&)>;

    // Generates into the store directory, which must not hold a store yet. Needs a GUI
    // application (rich text and pictures). Raises foundation::Exception on a store failure.
    static DiaryCounts generate(const QString& storeDirectory, const Options& options, const ProgressHandler& progress = {});

    // The number of days the options cover.
    static int dayCount(const Options& options);
};

} // namespace benchdiary
