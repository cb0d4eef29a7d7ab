#include "TrashDetector.h"

#include <QCoreApplication>

TrashDetector::TrashDetector(std::function<void()> terminate, QObject* parent)
    : TrashDetector(QCoreApplication::applicationFilePath(), std::move(terminate), parent)
{
}

TrashDetector::TrashDetector(const QString& programPath, std::function<void()> terminate, QObject* parent)
    : QObject(parent)
    , m_programPath(programPath)
    , m_terminate(std::move(terminate))
{
    m_timer.setInterval(checkInterval);
    connect(&m_timer, &QTimer::timeout, this, &TrashDetector::checkForTrash);
}

void TrashDetector::awakeFromNib()
{
    m_bundleFileRef = sys::FileReference::make(m_programPath);
    m_timer.start();
}

bool TrashDetector::isInTrash(const QString& path)
{
    // The home trash ($XDG_DATA_HOME/Trash) and the trash folders of other volumes
    // (.Trash/<uid>, .Trash-<uid>).
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("Trash") || part == QLatin1String(".Trash") || part.startsWith(QLatin1String(".Trash-")))
            return true;
    }
    return false;
}

void TrashDetector::checkForTrash()
{
    if (m_terminated)
        return;
    if (!m_bundleFileRef) {
        log(QStringLiteral("unable to create cfurl from fsref"));
        terminate();
        return;
    }
    const std::optional<QString> path = m_bundleFileRef->resolvedPath();
    if (!path) {
        log(QStringLiteral("unable to get path for cfurl"));
        terminate();
        return;
    }
    if (isInTrash(*path)) {
        info(QStringLiteral("detected running in trash folder"));
        terminate();
    }
}

void TrashDetector::terminate()
{
    m_terminated = true;
    m_timer.stop();
    log(QStringLiteral("terminate myself"));
    if (m_terminate)
        m_terminate();
}
