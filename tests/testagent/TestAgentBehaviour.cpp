#include "TestAgentBehaviour.h"

#include <QStringList>

namespace testagent {

Behaviour Behaviour::fromEnvironment()
{
    Behaviour behaviour;
    const QStringList words = qEnvironmentVariable(modeVariable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (word == QLatin1String("mute"))
            behaviour.mute = true;
        else if (word == QLatin1String("stubborn"))
            behaviour.stubborn = true;
        else if (word == QLatin1String("silent"))
            behaviour.silent = true;
        else if (word.startsWith(QLatin1String("late=")))
            behaviour.callbackDelayMs = word.mid(5).toInt();
    }
    behaviour.acceptedCaller = qEnvironmentVariable(callerVariable);
    return behaviour;
}

} // namespace testagent
