#pragma once

#include <QString>

// Modal alerts shown before the application runs, when no window of the diary exists yet.
class StartupAlerts {
public:
    virtual ~StartupAlerts() = default;
    // A message, an informative text and the single button "OK"; returns when it is closed.
    virtual void show(const QString& message, const QString& informativeText) = 0;
};

// The alerts of the running program.
class MessageBoxStartupAlerts : public StartupAlerts {
public:
    void show(const QString& message, const QString& informativeText) override;
};
