#pragma once

#include <bitset>

// Which days of a month exist in the diary and which of them have a text entry, by day of month.
class MonthCalendarMarks {
public:
    static constexpr int slotCount = 40;

    bool hasData(int dayOfMonth) const { return isInRange(dayOfMonth) && m_days.test(size_t(dayOfMonth - 1)); }
    bool hasText(int dayOfMonth) const { return isInRange(dayOfMonth) && m_textElements.test(size_t(dayOfMonth - 1)); }
    void markData(int dayOfMonth)
    {
        if (isInRange(dayOfMonth))
            m_days.set(size_t(dayOfMonth - 1));
    }
    void markText(int dayOfMonth)
    {
        if (isInRange(dayOfMonth))
            m_textElements.set(size_t(dayOfMonth - 1));
    }
    // Both marks of the day, set or cleared.
    void setMarks(int dayOfMonth, bool data, bool text)
    {
        if (!isInRange(dayOfMonth))
            return;
        m_days.set(size_t(dayOfMonth - 1), data);
        m_textElements.set(size_t(dayOfMonth - 1), data && text);
    }

    friend bool operator==(const MonthCalendarMarks&, const MonthCalendarMarks&) = default;

private:
    static bool isInRange(int dayOfMonth) { return dayOfMonth >= 1 && dayOfMonth <= slotCount; }

    std::bitset<slotCount> m_days;
    std::bitset<slotCount> m_textElements;
};
