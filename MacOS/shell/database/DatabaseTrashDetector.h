#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"
#include "platform/system/DirectoryWatch.h"
#include "platform/system/FileReference.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Ends the process at once when the store directory is moved (into the Trash, say) or can no
// longer be found: a store that is not where the program expects it must not be written on.
// It follows the directory by a reference that keeps designating it across moves, and looks
// again whenever the folder around it changes.
class DatabaseTrashDetector : public QObject, public LoggingAdditions, public sys::DirectoryWatchDelegate, public foundation::Disposable {
    Q_OBJECT
public:
    // How the process ends; the default leaves at once with status 0, without saving.
    using Terminator = std::function<void()>;

    explicit DatabaseTrashDetector(const QString& databasePath, QObject* parent = nullptr);
    DatabaseTrashDetector(const QString& databasePath, Terminator terminator, QObject* parent = nullptr);
    ~DatabaseTrashDetector() override;

    // True while the store directory is where it was first found; ends the process otherwise.
    bool checkAndTerminateIfRequired();

    void directoryWatch(sys::DirectoryWatch& watch, const QString& path) override;

    // Stops and drops the watch.
    void dispose() override;

    const QString& databasePath() const { return m_databasePath; }
    bool hasReference() const { return m_ref.has_value(); }
    sys::DirectoryWatch* directoryWatch() const { return m_directoryWatch.get(); }

    static void terminateProcess();

private:
    QString m_databasePath;
    std::optional<sys::FileReference> m_ref;
    std::unique_ptr<sys::DirectoryWatch> m_directoryWatch;
    Terminator m_terminator;
};
