#include "InterfaceImages.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace appkit::InterfaceImages {

QImage image(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, QImage> images;
    QMutexLocker lock(&mutex);
    auto found = images.constFind(path);
    if (found == images.constEnd())
        found = images.insert(path, QImage(path));
    return *found;
}

QImage named(const char* name)
{
    return image(QStringLiteral(":/images/") + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace appkit::InterfaceImages
