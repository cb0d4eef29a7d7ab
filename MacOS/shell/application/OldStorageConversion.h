#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QString>

// The conversion of the oldest storage, a file "Lorvendale.sparseimage" in the support folder,
// by the separate program "LorvendaleMigration", which writes the converted diary into the
// store directory. A store directory that exists is set aside first and comes back when the
// conversion fails, so that a failed conversion (or an old file left lying about) never costs
// the current diary; it is deleted only after a conversion succeeded.
class OldStorageConversion : public LoggingAdditions {
public:
    static inline const QString oldStorageFileName = QStringLiteral("Lorvendale.sparseimage");
    static inline const QString converterProgramName = QStringLiteral("LorvendaleMigration");
    static inline const QString setAsideSuffix = QStringLiteral(".before-conversion");

    OldStorageConversion(QString supportFolder, QString storeDirectory, QString converterPath);
    // The running program's support folder, store directory and converter.
    static OldStorageConversion forThisInstallation();

    bool isNeeded() const;
    // Runs the converter and waits for it; true when it succeeded.
    bool run();
    // The converter's exit status of the last run; -1 when it did not run or crashed.
    int exitCode() const { return m_exitCode; }
    // Why the last run failed: what the converter said, or why it did not run.
    const QString& failureReason() const { return m_failureReason; }
    QString oldStoragePath() const;

    QString setAsidePath() const { return m_storeDirectory + setAsideSuffix; }

private:
    bool setStoreAside();
    void restoreStore();

    QString m_supportFolder;
    QString m_storeDirectory;
    QString m_converterPath;
    int m_exitCode = -1;
    QString m_failureReason;
};
