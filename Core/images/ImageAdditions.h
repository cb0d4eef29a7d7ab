#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Which files count as pictures: the program's one list of picture extensions, used wherever
// files are offered or accepted as images (photos, drops, background textures).
class ImageAdditions {
public:
    ImageAdditions() = delete;

    // Lower-case extensions, without the dot.
    static const QSet<QString>& imageFileExtensions();
    // The same in a fixed order, for file choosers.
    static const QStringList& imageFileExtensionList();
    // True when the path's last extension, in any case, is one of them.
    static bool isImageFile(const QString& path);
};
