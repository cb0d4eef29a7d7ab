#pragma once

#include "DiaryObject.h"

#include <QImage>
#include <QStringList>

class Diary;

// A saved diagram: what it shows (its data kind), how (its type) and over which period.
class Diagram : public DiaryObject {
    STORE_ENTITY(Diagram)
public:
    enum Type : qint64 { Cloud = 0, Pie = 1, Bar = 2, Timeline = 3, Flow = 4, Lines = 5 };
    enum Data : qint64 {
        Topics = 0,
        Places = 1,
        Contacts = 2,
        ComputerUsage = 3,
        Feeling = 4,
        WeatherType = 5,
        ApplicationUsage = 6,
        Temperature = 7,
        Events = 8,
        News = 9,
        ScreenCaptures = 10,
        Pictures = 11,
        CameraImages = 12,
    };
    // Type 2 is stored but cannot be drawn; a span of past units is captioned but not drawn.
    enum PeriodType : qint64 {
        PeriodWholeDiary = 0,
        PeriodYear = 1,
        PeriodMonth = 3,
        PeriodDay = 4,
        PeriodCustomRange = 5,
        PeriodPastUnits = 6,
    };
    enum SplitUnit : qint64 { SplitYear = 0, SplitQuarter = 1, SplitMonth = 2, SplitWeek = 3, SplitDay = 4 };

    static inline const QString displayTitleKey = QStringLiteral("displayTitle");

    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_ATTRIBUTE(std::optional<double>, additionalData, setAdditionalData)
    STORE_ATTRIBUTE(std::optional<qint64>, periodType, setPeriodType)
    STORE_ATTRIBUTE(QDateTime, periodStartDate, setPeriodStartDate)
    STORE_ATTRIBUTE(QDateTime, periodEndDate, setPeriodEndDate)
    STORE_ATTRIBUTE(std::optional<qint64>, periodPastUnit, setPeriodPastUnit)
    STORE_ATTRIBUTE(std::optional<qint64>, periodPastUnitCount, setPeriodPastUnitCount)
    STORE_ATTRIBUTE(std::optional<qint64>, splitUnit, setSplitUnit)
    STORE_TO_ONE(Diary, diary, setDiary)

    // The user's name for the diagram; null when it has none.
    STORE_ATTRIBUTE_GETTER(QString, title)
    // Announces "displayTitle" around the change of "title".
    void setTitle(const QString& title);
    STORE_ATTRIBUTE_GETTER(std::optional<qint64>, type)
    // A titled diagram stores the code without announcing it.
    void setType(std::optional<qint64> type);
    STORE_ATTRIBUTE_GETTER(std::optional<qint64>, data)
    void setData(std::optional<qint64> data);

    // The title, else the names of the data kind and the type, else "???".
    QString displayTitle() const;

    static QString stringForType(qint64 type);
    static QString stringForData(qint64 data);
    // The data kind's picture, cached once loaded; null for an unknown kind.
    static QImage imageForData(qint64 data);
    // Each value followed by a blank and the word for days.
    QStringList dayCountRulerValuesValues(const QVariantList& values) const;

protected:
    QVariant derivedValue(const QString& key) const override;

private:
    void setCode(const QString& key, std::optional<qint64> code);
};
