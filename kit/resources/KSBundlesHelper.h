#pragma once

#include <QString>
#include <QStringList>

// Finds resource files across the program's bundles. A bundle is a folder of resources: the
// main bundle is the program's built-in resources (":"), further ones are resource folders
// installed with the program. Without a folder, a name is looked for at the top of a bundle and
// in its folders one level down (where the built-in resources keep each kind); with a folder,
// only in that folder.
class KSBundlesHelper {
public:
    KSBundlesHelper() = delete;

    static inline const QString mainBundlePath = QStringLiteral(":");

    // Adds the main bundle, then the resource folder installed beside the program when there is one.
    static void buildDefaultBundles();
    // Appends the bundle unless the list holds it already.
    static void addDefaultBundleToSearch(const QString& bundlePath);
    // The bundles in search order; filled with the default ones when empty.
    static QStringList defaultBundlesToSearch();
    // The path of the first file found for "name.ext", "folder/name.ext" or "name"; empty when
    // no bundle holds it.
    static QString pathForResourceFileName(const QString& fileName);
    // The path of the resource in one bundle; empty when it has none.
    static QString pathForResource(const QString& bundlePath, const QString& name, const QString& type, const QString& folder);
    // Empties the list (for tools and tests that set up their own).
    static void removeAllBundles();
};
