#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/system/FileReference.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

#include <functional>
#include <optional>

// Ends the agent when its program has been moved into the Trash (with the main program, say)
// or can no longer be found: it follows its own program file across moves and looks every
// second.
class TrashDetector : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds checkInterval{1000};

    // Follows the running program and ends the agent the ordinary way.
    TrashDetector(std::function<void()> terminate, QObject* parent = nullptr);
    // Follows the file at the path; for tests.
    TrashDetector(const QString& programPath, std::function<void()> terminate, QObject* parent = nullptr);

    // Takes the reference and starts the repeating check.
    void awakeFromNib();
    void checkForTrash();

    // Whether the path lies in a trash folder of the desktop (the home trash or a volume's).
    static bool isInTrash(const QString& path);

private:
    void terminate();

    QString m_programPath;
    std::optional<sys::FileReference> m_bundleFileRef;
    QTimer m_timer;
    std::function<void()> m_terminate;
    bool m_terminated = false;
};
