#include "ProgramLauncher.h"

#include "InstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace sys::ProgramLauncher {

bool launchDetached(const QString& absolutePath, const QStringList& arguments, qint64* pid, QString* errorText)
{
    const auto fail = [errorText](const QString& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (!QDir::isAbsolutePath(absolutePath))
        return fail(QStringLiteral("'%1' is not an absolute path").arg(absolutePath));
    const QFileInfo program(absolutePath);
    if (!program.isFile() || !program.isExecutable())
        return fail(QStringLiteral("'%1' is not an executable file").arg(absolutePath));

    QProcess process;
    process.setProgram(absolutePath);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(QDir::rootPath());
    qint64 started = 0;
    if (!process.startDetached(&started))
        return fail(QStringLiteral("unable to start '%1': %2").arg(absolutePath, process.errorString()));
    if (pid)
        *pid = started;
    return true;
}

bool launchAgent(bool connectToDatabase, qint64* pid, QString* errorText)
{
    const QStringList options{QStringLiteral("-db"), connectToDatabase ? QStringLiteral("connect") : QStringLiteral("disconnect")};
    return launchDetached(InstallLayout::agentProgramPath(), options, pid, errorText);
}

} // namespace sys::ProgramLauncher
