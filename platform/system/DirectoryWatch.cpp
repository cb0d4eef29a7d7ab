#include "DirectoryWatch.h"

#include "platform/foundation/PlatformLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace sys {
namespace {

constexpr uint32_t directoryEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM
    | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

void logWatchError(const DirectoryWatch& watch, const char* message)
{
    qCWarning(foundation::lcPlatform, "<DirectoryWatch %s>: %s", qPrintable(watch.path()), message);
}

} // namespace

DirectoryWatch::DirectoryWatch(QString path, DirectoryWatchDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_delegate(delegate)
{
    m_latency.setSingleShot(true);
    m_latency.setInterval(defaultLatency);
    connect(&m_latency, &QTimer::timeout, this, &DirectoryWatch::callback);
}

DirectoryWatch::~DirectoryWatch()
{
    if (m_started)
        stop();
}

void DirectoryWatch::setLatency(std::chrono::milliseconds latency)
{
    m_latency.setInterval(latency);
}

bool DirectoryWatch::start()
{
    if (m_started) {
        logWatchError(*this, "already started");
        return false;
    }
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        logWatchError(*this, "error creating the stream");
        return false;
    }
    addWatch(m_path, 0);
    if (m_directories.isEmpty()) {
        logWatchError(*this, "error starting the stream");
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &DirectoryWatch::readEvents);
    m_started = true;
    return true;
}

void DirectoryWatch::stop()
{
    if (!m_started) {
        logWatchError(*this, "not started");
        return;
    }
    m_notifier.reset();
    ::close(m_fd);
    m_fd = -1;
    m_directories.clear();
    m_latency.stop();
    m_started = false;
}

void DirectoryWatch::dispose()
{
    if (m_started)
        stop();
}

void DirectoryWatch::addWatch(const QString& directory, int depth)
{
    if (m_depth && depth > *m_depth)
        return;
    const int descriptor = inotify_add_watch(m_fd, QFile::encodeName(directory).constData(), directoryEvents);
    if (descriptor < 0)
        return;
    m_directories.insert(descriptor, {directory, depth});
    QDirIterator below(directory, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (below.hasNext())
        addWatch(below.next(), depth + 1);
}

void DirectoryWatch::readEvents()
{
    alignas(inotify_event) std::array<char, 16384> buffer;
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                m_directories.remove(event->wd);
                continue;
            }
            changed = true;
            const bool newDirectory = (event->mask & (IN_CREATE | IN_MOVED_TO)) && (event->mask & IN_ISDIR);
            if (newDirectory && event->len > 0) {
                const auto parent = m_directories.constFind(event->wd);
                if (parent != m_directories.cend())
                    addWatch(parent->path + QLatin1Char('/') + QFile::decodeName(event->name), parent->depth + 1);
            }
        }
    }
    // Changes are gathered for one latency from the first one on.
    if (changed && !m_latency.isActive())
        m_latency.start();
}

void DirectoryWatch::callback()
{
    if (m_delegate)
        m_delegate->directoryWatch(*this, m_path);
    Q_EMIT pathChanged(m_path);
}

} // namespace sys
