// Feeds arbitrary bytes to the reader of the weather service's place search replies.
#include "MacOS/collectors/weather/WeatherCitySearch.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<QList<WeatherCitySearch::Place>> places = WeatherCitySearch::parseReply(bytes, &error);
    if (!places && error.isEmpty())
        __builtin_trap(); // every refusal says why
    if (places) {
        if (places->size() > WeatherCitySearch::maximumPlaces)
            __builtin_trap();
        int rank = 0;
        for (const WeatherCitySearch::Place& place : *places) {
            // Named, placed on the globe, in the order of the reply.
            if (place.name.isEmpty() || place.location.isEmpty() || place.cnt <= rank)
                __builtin_trap();
            rank = place.cnt;
        }
    }
    return 0;
}
