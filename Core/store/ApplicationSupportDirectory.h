#pragma once

#include <QString>

// The program's support folder: "Lorvendale" in the user's application-support folder. The
// store directory, the usage log and the custom textures lie in it.
class ApplicationSupportDirectory {
public:
    // Computed (and created when missing) on first use, then kept for the life of the process.
    static QString path();
    // The folder of that name in the support folder, created when missing.
    static QString pathForFolderNamed(const QString& name);
};
