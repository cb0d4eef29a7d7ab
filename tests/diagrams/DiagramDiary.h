#pragma once

#include "model/DiaryFixture.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

class Application;
class CalendarElementEvent;
class Day;
class Diagram;
class NewsElementItem;
class QImage;

namespace store {
class ManagedObject;
}

namespace diagramtest {

// A diary in a store of its own, filled day by day as the collectors and the day page fill it,
// for the diagrams' queries to read.
class DiagramDiary {
public:
    DiagramDiary();

    diarytest::DiaryFixture& fixture() { return *m_fixture; }
    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }

    Day* day(const QDateTime& date);
    void feeling(const QDateTime& date, std::optional<qint64> value);
    // A day's weather: its type and its highest temperature (none: not recorded).
    void weather(const QDateTime& date, qint64 type, std::optional<qint64> maxTemp);
    void computerUsage(const QDateTime& begin, const QDateTime& end);
    // Seconds in front for the application (made once per identifier) on the day.
    Application* application(const QString& bundleID);
    void applicationUsage(const QDateTime& date, const QString& bundleID, qint64 activeSeconds);
    void topics(const QDateTime& date, const QStringList& names);
    void places(const QDateTime& date, const QStringList& names);
    void persons(const QDateTime& date, const QStringList& names);
    // An article or an event filed under a day, which may differ from its own date.
    NewsElementItem* news(const QDateTime& filedUnder, const QDateTime& date, const QString& title, bool userDeleted = false);
    CalendarElementEvent* event(const QDateTime& filedUnder, const QDateTime& begin, const QDateTime& end, const QString& title, bool wasDeleted = false);
    // A picture of the kind a flow's data code names (screen captures, photos, camera images),
    // filed under the day at the index; its file holds the image as PNG, or is never written
    // for a null image.
    store::ManagedObject* picture(qint64 data, const QDateTime& date, qint64 index, const QImage& image);

    // A diagram of the diary; a custom range unless the period type says otherwise.
    Diagram* diagram(qint64 type, qint64 data, const QDateTime& from, const QDateTime& to, std::optional<qint64> splitUnit = std::nullopt);
    Diagram* wholeDiaryDiagram(qint64 type, qint64 data, std::optional<qint64> splitUnit = std::nullopt);

    // The hidden-applications list of the applications-usage settings (nil: never written).
    static void setHideList(const QVariant& list);

    bool save() { return m_fixture->save(); }

private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
};

} // namespace diagramtest
