#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class QSocketNotifier;

namespace sys {

class DirectoryWatch;

// Whom a directory watch tells that something changed.
class DirectoryWatchDelegate {
public:
    virtual ~DirectoryWatchDelegate() = default;
    virtual void directoryWatch(DirectoryWatch& watch, const QString& path) = 0;
};

// Watches one directory and everything below it, and the directory itself being renamed or
// removed. Changes are gathered: the delegate hears of them once, a latency after the first
// change, on the thread that started the watch.
class DirectoryWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultLatency{3000};

    DirectoryWatch(QString path, DirectoryWatchDelegate* delegate, QObject* parent = nullptr);
    ~DirectoryWatch() override;

    const QString& path() const { return m_path; }
    bool isStarted() const { return m_started; }

    void setLatency(std::chrono::milliseconds latency);

    // True when it runs. A watch already started, or one that cannot watch, logs and says no.
    bool start();
    void stop();
    // Stops when started.
    void dispose();

Q_SIGNALS:
    // The same news the delegate gets.
    void pathChanged(const QString& path);

private:
    void readEvents();
    void addWatch(const QString& directory, bool recursive);
    void callback();

    QString m_path;
    DirectoryWatchDelegate* m_delegate;
    bool m_started = false;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, QString> m_directories;
    QTimer m_latency;
};

} // namespace sys
