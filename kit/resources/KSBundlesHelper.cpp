#include "KSBundlesHelper.h"

#include "platform/system/InstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

struct SearchList {
    QMutex mutex;
    QStringList bundles;
};

SearchList& searchList()
{
    static SearchList list;
    return list;
}

// Call with the list's mutex held.
void appendUnlessListed(QStringList& bundles, const QString& bundlePath)
{
    if (!bundles.contains(bundlePath))
        bundles.append(bundlePath);
}

QStringList installedBundles()
{
    const QString installed = QDir::cleanPath(sys::InstallLayout::programDirectory() + QStringLiteral("/../share/lorvendale"));
    return QFileInfo(installed).isDir() ? QStringList {installed} : QStringList {};
}

QString fileIn(const QString& folder, const QString& fileName)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

void KSBundlesHelper::buildDefaultBundles()
{
    const QStringList installed = installedBundles();
    const QMutexLocker lock(&searchList().mutex);
    appendUnlessListed(searchList().bundles, mainBundlePath);
    for (const QString& bundle : installed)
        appendUnlessListed(searchList().bundles, bundle);
}

void KSBundlesHelper::addDefaultBundleToSearch(const QString& bundlePath)
{
    const QMutexLocker lock(&searchList().mutex);
    appendUnlessListed(searchList().bundles, bundlePath);
}

void KSBundlesHelper::removeAllBundles()
{
    const QMutexLocker lock(&searchList().mutex);
    searchList().bundles.clear();
}

QStringList KSBundlesHelper::defaultBundlesToSearch()
{
    {
        const QMutexLocker lock(&searchList().mutex);
        if (!searchList().bundles.isEmpty())
            return searchList().bundles;
    }
    buildDefaultBundles();
    const QMutexLocker lock(&searchList().mutex);
    return searchList().bundles;
}

QString KSBundlesHelper::pathForResource(const QString& bundlePath, const QString& name, const QString& type, const QString& folder)
{
    if (name.isEmpty())
        return {};
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    if (!folder.isEmpty())
        return fileIn(bundlePath + QLatin1Char('/') + folder, fileName);
    if (const QString atTop = fileIn(bundlePath, fileName); !atTop.isEmpty())
        return atTop;
    const QDir bundle(bundlePath + QLatin1Char('/'));
    for (const QString& kind : bundle.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (const QString found = fileIn(bundle.filePath(kind), fileName); !found.isEmpty())
            return found;
    }
    return {};
}

QString KSBundlesHelper::pathForResourceFileName(const QString& fileName)
{
    const qsizetype lastSlash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString lastComponent = fileName.mid(lastSlash + 1);
    const QString folder = lastSlash > 0 ? fileName.left(lastSlash) : QString();
    const qsizetype dot = lastComponent.lastIndexOf(QLatin1Char('.'));
    const QString name = dot > 0 ? lastComponent.left(dot) : lastComponent;
    const QString type = dot > 0 ? lastComponent.mid(dot + 1) : QString();
    for (const QString& bundle : defaultBundlesToSearch()) {
        if (const QString found = pathForResource(bundle, name, type, folder); !found.isEmpty())
            return found;
    }
    return {};
}
