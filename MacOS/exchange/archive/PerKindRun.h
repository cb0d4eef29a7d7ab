#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Exception.h"

#include <QString>

#include <map>
#include <memory>

// The per-kind exporters or importers of one run, by kind identifier: each is ended once when
// the run ends, and one that raises while it ends does not keep the others from ending.
template <class Converter>
void endEachAndForget(std::map<QString, std::unique_ptr<Converter>>& converters, void (Converter::*end)(), const LoggingAdditions& logger)
{
    for (auto& [id, converter] : converters) {
        try {
            (converter.get()->*end)();
        } catch (const foundation::Exception& exception) {
            logger.error(QStringLiteral("exception ending %@: %@"), converter->description(), exception.description());
        }
    }
    converters.clear();
}
