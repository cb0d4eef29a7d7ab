// Feeds arbitrary bytes to the reader of the weather service's answer. Besides crashes and
// sanitizer findings it checks what the reader promises: a value is either missing or one the
// diary can store (a known weather type, a temperature of this planet).
#include "FuzzPromise.h"

#include "MacOS/collectors/weather/WeatherForecast.h"

#include <QByteArray>

#include <cstdint>

namespace {

bool storable(int temperature)
{
    return temperature == WeatherForecast::missingValue || (temperature >= -WeatherForecast::temperatureLimit && temperature <= WeatherForecast::temperatureLimit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    QString why;
    const std::optional<WeatherForecast::DayForecast> forecast = WeatherForecast::parseReply(reply, &why);
    fuzz::require(forecast || !why.isEmpty(), "a reason for every refusal");
    if (!forecast)
        return 0;
    fuzz::require(forecast->type == WeatherForecast::missingValue || forecast->type > 0, "a known weather type");
    fuzz::require(storable(forecast->minTemp) && storable(forecast->maxTemp), "temperatures of this planet");
    return 0;
}
