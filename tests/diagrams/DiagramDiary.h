#pragma once

#include "model/DiaryFixture.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

class Application;
class Day;
class Diagram;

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
