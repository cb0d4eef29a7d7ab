#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// What every benchmark program does first: nothing of the user's own is touched, since every
// folder the program might use is a private one, and windows, fonts and rich text work
// without a display.
class BenchEnvironment {
public:
    BenchEnvironment()
    {
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"})
            qputenv(variable, m_home.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

private:
    QTemporaryDir m_home;
};
