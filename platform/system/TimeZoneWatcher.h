#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace sys {

// Tells when the system time zone changed: the zone file (/etc/localtime) was pointed at
// another zone or rewritten. Tools replace that link rather than edit it, so the folder is
// watched as well, and only a real change of what the file says is reported.
class TimeZoneWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString systemTimeZoneFile = QStringLiteral("/etc/localtime");

    explicit TimeZoneWatcher(QObject* parent = nullptr) : TimeZoneWatcher(systemTimeZoneFile, parent) {}
    explicit TimeZoneWatcher(QString zoneFile, QObject* parent = nullptr);

Q_SIGNALS:
    void timeZoneChanged();

private:
    QByteArray fingerprint() const;
    void watch();
    void check();

    const QString m_zoneFile;
    QFileSystemWatcher* m_watcher;
    // Several events come with one replacement of the file; they are looked at together.
    QTimer* m_settle;
    QByteArray m_fingerprint;
};

} // namespace sys
