#pragma once

#include "Element.h"

#include <QColor>

// The day's weather: a type code and the lowest and highest temperature in whole degrees
// Celsius. The class also knows the groups, colours and names of the type codes.
class WeatherElement : public Element {
    STORE_ENTITY(WeatherElement)
public:
    static inline const QString typeKey = QStringLiteral("type");

    // 0 or nil: no weather.
    STORE_ATTRIBUTE_GETTER(std::optional<qint64>, type)
    // Announces "type", then follows with the emptiness.
    void setType(std::optional<qint64> type);
    STORE_ATTRIBUTE(std::optional<qint64>, minTemp, setMinTemp)
    STORE_ATTRIBUTE(std::optional<qint64>, maxTemp, setMaxTemp)
    STORE_ATTRIBUTE(QDateTime, timeStamp, setTimeStamp)
    STORE_ATTRIBUTE(qint64, importState, setImportState)

    bool calculateIsEmpty() override;
    void deleteContents() override;

    // Valid codes are 1 to 8, 11 to 26 and 29 to 32.
    static bool isValidWeatherType(qint64 type);
    // The representative code of the code's group; an invalid code stays as it is.
    static qint64 roundWeatherType(qint64 type);
    // The colour of the code's group; gray for an invalid code.
    static QColor colorForWeatherType(qint64 type);
    // The localized name of a valid code; null for an invalid one.
    static QString weatherTypeStringForType(qint64 type);
    // Makes the colours of the groups; they are kept for the life of the process.
    static void loadColors();
};
