#include "PreferencesDomain.h"

#include "StandardLocations.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace sys::PreferencesDomain {

std::shared_ptr<foundation::PropertyListFile> open(const QString& domain)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<foundation::PropertyListFile>> openDomains;

    const QString path = StandardLocations::preferencesDomainFile(domain);
    QMutexLocker lock(&mutex);
    if (std::shared_ptr<foundation::PropertyListFile> open = openDomains.value(path).lock())
        return open;
    auto file = std::make_shared<foundation::PropertyListFile>(path);
    openDomains.insert(path, file);
    return file;
}

} // namespace sys::PreferencesDomain
