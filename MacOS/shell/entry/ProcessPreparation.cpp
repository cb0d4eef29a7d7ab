#include "ProcessPreparation.h"

#include "LegacyPreferencesMigration.h"
#include "Core/dates/ClockChangeTracker.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <ctime>

namespace ProcessPreparation {

void prepare(foundation::UserDefaults& standardDefaults, StartupAlerts& alerts)
{
    treatUnknownArgumentsAsOptions(standardDefaults);
    seedRandomGenerator();
    ClockChangeTracker::startTracking();
    applyConcurrentFetchingDefault(standardDefaults, toolkitVersionNumber);
    LegacyPreferencesMigration(standardDefaults, alerts).migrate();
}

void treatUnknownArgumentsAsOptions(foundation::UserDefaults& standardDefaults)
{
    standardDefaults.setValue(QString::fromLatin1(treatUnknownArgumentsAsOpenKey), QStringLiteral("NO"));
}

void seedRandomGenerator()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void applyConcurrentFetchingDefault(foundation::UserDefaults& standardDefaults, double toolkitVersion)
{
    const QString key = QString::fromLatin1(concurrentFetchingKey);
    if (toolkitVersion >= 1138.0) {
        if (standardDefaults.persistentValue(key).isValid())
            standardDefaults.remove(key);
    } else if (toolkitVersion >= 950.0) {
        standardDefaults.setValue(key, qint64(0));
    }
}

} // namespace ProcessPreparation
