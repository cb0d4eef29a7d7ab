#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// Where our two programs are installed: side by side in one folder. The agent's "bundle path"
// is that folder plus "LorvendaleAgent", the main program's that folder plus "Lorvendale".
namespace InstallLayout {

inline const QString mainProgramName = QStringLiteral("Lorvendale");
inline const QString agentProgramName = QStringLiteral("LorvendaleAgent");

// The folder of the running program, unless another one was set.
QString programDirectory();
// Points the layout at another folder (tools and tests that stand in for an installation);
// an empty path returns to the running program's folder.
void setProgramDirectory(const QString& directory);

QString mainProgramPath();
QString agentProgramPath();
QStringList ownProgramPaths();
bool isOwnProgramPath(const QString& path);

} // namespace InstallLayout

} // namespace sys
