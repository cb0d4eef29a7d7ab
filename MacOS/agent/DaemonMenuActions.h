#pragma once

#include "StatusItemDelegate.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/system/FileReference.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>


// The three fixed commands of the agent's status menu: quit (and stay out of the login items),
// the preferences of the main program, and the diary itself.
class DaemonMenuActions : public QObject, public LoggingAdditions, public StatusItemDelegate {
    Q_OBJECT
public:
    // What the commands need of the running system; tests give their own.
    struct System {
        std::function<bool()> mainProgramRunning;
        std::function<bool(const QStringList& arguments, QString* why)> launchMainProgram;
        std::function<void(const QString& notificationName)> postNotification;
        std::function<void()> terminateAgent;
        std::function<void(const QString& message, const QString& informativeText)> alert;
    };

    explicit DaemonMenuActions(std::function<void()> terminateAgent, QObject* parent = nullptr);
    DaemonMenuActions(System system, QObject* parent = nullptr);

    void statusItemClickedQuitMenu() override;
    void statusItemClickedPreferencesMenu() override;
    void statusItemClickedDiaryMenu() override;

    // Whether this installation's main program runs.
    static bool isMainProgramRunning();

    // The agent's own program, wherever it was moved.
    QString bundlePath() const;

private:
    System m_system;
    std::optional<sys::FileReference> m_bundleFileRef;
};
