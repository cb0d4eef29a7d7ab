#include "BenchEnvironment.h"

#include <QHash>

namespace {

const char* const privateVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"};

QHash<QByteArray, QByteArray>& originals()
{
    static QHash<QByteArray, QByteArray> variables;
    return variables;
}

} // namespace

BenchEnvironment::BenchEnvironment()
{
    for (const char* variable : privateVariables) {
        if (!originals().contains(variable))
            originals().insert(variable, qgetenv(variable));
        qputenv(variable, m_home.path().toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

BenchEnvironment::~BenchEnvironment() = default;

QByteArray BenchEnvironment::originalVariable(const char* name)
{
    const auto found = originals().constFind(name);
    return found != originals().constEnd() ? found.value() : qgetenv(name);
}
