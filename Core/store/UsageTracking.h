#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QString>

// The usage log: a plain-text file of events the maker wants to learn about, sent to the
// maker's diagnostics service when the user allows it. Its entries are this object's info lines.
class UsageTracking : public LoggingAdditions {
public:
    // Settings of the standard defaults: the address (scheme and host) of the diagnostics
    // service, and the preferences domain that the maker's programs share. Without an address
    // an upload fails as if the service could not be reached.
    static inline const QString serviceAddressKey = QStringLiteral("UsageTrackingServiceAddress");
    static inline const QString sharedDomainKey = QStringLiteral("UsageTrackingSharedDomain");
    static inline const QString defaultSharedDomain = QStringLiteral("org.kestro.Shared");

    // The process-wide tracker, made on first use.
    static UsageTracking& sharedTracker();

    // The log "usage.log" in the support folder.
    UsageTracking();
    explicit UsageTracking(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Appends the message as one line.
    void info(const QString& message) const override;
    bool hasUnsentData() const;
    // The identifier every program of the maker reports under, made and stored on first need.
    QString session_id() const;
    // Uploads the log and removes it once the service answered; waits for the answer.
    void sendData();

private:
    QString m_path;
};
