#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QString>

#include <functional>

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
    // Starts the upload of the log and returns at once; once the service answered, what was
    // sent leaves the log (entries written meanwhile stay). `finished` runs when the upload has
    // ended either way; an upload still running when the application ends is dropped.
    void sendData(std::function<void()> finished = {});

private:
    // Removes what was sent from the log, keeping what was written since.
    void removeSentEntries(const QByteArray& sent) const;

    QString m_path;
};
