#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class Diary;

namespace exchangetest {

// What a diary holds, as text that two diaries can be compared by: per day and element kind,
// the element's own values and one line per item with every value that travels through
// archives (times to the second, as archives keep them; files by their bytes; shared records
// by their names). Items of a kind are sorted, as the order of a to-many relationship carries
// no meaning. Elements that hold nothing are left out: whether the day keeps them is the
// import's housekeeping.
class DiaryContents {
public:
    static DiaryContents of(Diary* diary);

    // "day kind" -> lines
    const QMap<QString, QStringList>& elements() const { return m_elements; }
    // The number of items of each element kind, over all days.
    QMap<QString, qint64> itemCounts() const;
    // The number of texts, and of days.
    qint64 dayCount() const { return m_dayCount; }

    // The first difference, for the failure message; empty when equal.
    static QString firstDifference(const DiaryContents& expected, const DiaryContents& actual);

    friend bool operator==(const DiaryContents&, const DiaryContents&) = default;

private:
    QMap<QString, QStringList> m_elements;
    qint64 m_dayCount = 0;
};

} // namespace exchangetest
