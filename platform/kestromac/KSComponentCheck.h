#pragma once

#include <QString>
#include <QStringList>

// Checks, before a program runs, that the Qt libraries it finds at run time are the ones it was
// built with: every loaded Qt library of one release, and that release able to run what was
// built (the same major version, no older minor version). Records the end of each run.
class KSComponentCheck {
public:
    KSComponentCheck(QString builtWithVersion, QString recordPath);

    static KSComponentCheck& sharedInstance();

    bool checkComponentCompatibility();
    // Writes the end of this run, with the versions it ran with, to the record.
    void updateComponentCompatibility();

    const QString& recordPath() const { return m_recordPath; }

    // Whether libraries of the running version serve a program built with the other.
    static bool isCompatible(const QString& builtWith, const QString& running);
    // The Qt libraries mapped into this process, by path.
    static QStringList loadedQtLibraries();
    // The version a library's file name carries ("libQt6Core.so.6.4.2" → "6.4.2"); empty when none.
    static QString versionOfLibrary(const QString& path);

private:
    QString m_builtWithVersion;
    QString m_recordPath;
};
