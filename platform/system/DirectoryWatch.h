#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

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
    // How far below the directory changes are seen: 0 its own entries only, 1 also those of its
    // subdirectories, and so on; everything below unless set. Set before start.
    void setDepth(std::optional<int> depth) { m_depth = depth; }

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
    // Watches the directory at that depth below the path, and what lies below it as deep as
    // the watch looks.
    void addWatch(const QString& directory, int depth);
    void callback();

    QString m_path;
    DirectoryWatchDelegate* m_delegate;
    bool m_started = false;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct Watched {
        QString path;
        int depth = 0;
    };
    QHash<int, Watched> m_directories;
    std::optional<int> m_depth;
    QTimer m_latency;
};

} // namespace sys
