#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// What every benchmark program does first: nothing of the user's own is touched, since every
// folder the program might use is a private one, and windows, fonts and rich text work
// without a display. The shared diary of the benchmarks still lives in the user's cache, which
// is read from the environment as it was before.
class BenchEnvironment {
public:
    BenchEnvironment();
    ~BenchEnvironment();

    BenchEnvironment(const BenchEnvironment&) = delete;
    BenchEnvironment& operator=(const BenchEnvironment&) = delete;

    // The private home of this run.
    QString homePath() const { return m_home.path(); }

    // The variable as the program found it, before a BenchEnvironment replaced it.
    static QByteArray originalVariable(const char* name);

private:
    QTemporaryDir m_home;
};
